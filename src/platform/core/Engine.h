#pragma once
// One running game: clocks, random, preferences, the scene, physics, input, audio, services and
// content. No globals: a test builds as many engines as it likes.
//
// One frame (Step):
//   1 input  2 pending starts  3 fixed steps (fixed-step messages, physics, buffered contacts)
//   4 per-frame messages  5 invoked methods that are due  6 routines whose wait is over
//   7 late per-frame messages  8 render  9 removals  10 a requested level load
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/PurchaseOutcome.h"

namespace sb {

class AudioMixer;
class Content;
class Input;
class InvokeScheduler;
class Log;
class PhysicsWorld;
class Prefs;
class Random;
class RenderSettings;
class RoutineScheduler;
class Scene;
class Services;
class ShaderLibrary;
class Time;
class Trace;
class WallClock;

enum class NetworkKind { None, Carrier, Lan };

struct EngineOptions {
    std::filesystem::path contentDir;  // empty: the build's content folder
    // Preferences, leaderboard and store files; empty: no files (everything in memory).
    std::filesystem::path dataDir;
    uint32_t seed = 1;
    int deviceGeneration = 0;
    NetworkKind network = NetworkKind::Lan;
    // The store's answer to every purchase, in place of the settings' store.outcome.
    std::optional<PurchaseOutcome> storeOutcome;
    bool quietLog = false;  // no stderr lines below warnings (tests)
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Time& time() { return *time_; }
    Random& random() { return *random_; }
    Prefs& prefs() { return *prefs_; }
    Scene& scene() { return *scene_; }
    Input& input() { return *input_; }
    Log& log() { return *log_; }
    Content& content() { return *content_; }
    PhysicsWorld& physics() { return *physics_; }
    AudioMixer& audio() { return *audio_; }
    Services& services() { return *services_; }
    ShaderLibrary& shaders() { return *shaders_; }
    RenderSettings& renderSettings() { return *renderSettings_; }
    WallClock& clock() { return *clock_; }
    Trace& trace() { return *trace_; }
    RoutineScheduler& routines() { return *routines_; }
    InvokeScheduler& invokes() { return *invokes_; }
    const EngineOptions& options() const { return options_; }

    // Replaces the wall clock (tests, fixed dates).
    void SetClock(std::unique_ptr<WallClock> clock);

    // Loads the named level, or the first of the level list; false if it could not be loaded.
    bool Start(std::string_view level = {});
    // Runs one frame of `realDelta` seconds of real time.
    void Step(double realDelta);
    // Step 8: the backend draws the rendering state (none when headless).
    void SetRenderer(std::function<void(Engine&)> render) { render_ = std::move(render); }

    // An orderly quit: the application loop stops after this frame and preferences are saved.
    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }
    // Saves what must survive the process (preferences); called once at an orderly quit. False
    // when the save failed (logged); a second call does nothing and returns true.
    bool Shutdown();

    // A sound device pulls samples from the mixer itself; otherwise the frame loop advances
    // the mixer's voices on real time without producing samples.
    void SetAudioDeviceDriven(bool on) { audioDeviceDriven_ = on; }

private:
    EngineOptions options_;
    std::unique_ptr<Log> log_;
    std::unique_ptr<Time> time_;
    std::unique_ptr<Trace> trace_;
    std::unique_ptr<Random> random_;
    std::unique_ptr<WallClock> clock_;
    std::unique_ptr<Prefs> prefs_;
    std::unique_ptr<Content> content_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<ShaderLibrary> shaders_;
    std::unique_ptr<RenderSettings> renderSettings_;
    std::unique_ptr<AudioMixer> audio_;
    std::unique_ptr<PhysicsWorld> physics_;
    std::unique_ptr<RoutineScheduler> routines_;
    std::unique_ptr<InvokeScheduler> invokes_;
    std::unique_ptr<Services> services_;
    // Last: its objects' components reach every module above while they are torn down.
    std::unique_ptr<Scene> scene_;
    std::function<void(Engine&)> render_;
    bool quitRequested_ = false;
    bool shutDown_ = false;
    bool audioDeviceDriven_ = false;
};

}  // namespace sb
