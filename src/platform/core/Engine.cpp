/*
 * Builds and owns the engine's facilities, then drives them one frame at a time. Construction
 * follows their dependencies, since many take references to earlier ones. Start loads the first
 * level, and each Step then runs input, fixed steps, messages, timers and output in a set order.
 * Removals and level loads wait for the end of the frame, so objects stay in place while the
 * earlier stages run. Shutdown saves the preferences when there is a data directory.
 */
#include "platform/core/Engine.h"

#include "platform/audio/AudioMixer.h"
#include "platform/content/Content.h"
#include "platform/core/ContentError.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/SystemWallClock.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WallClock.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/services/Services.h"

#ifndef SB_CONTENT_DIR
#define SB_CONTENT_DIR "content"
#endif

namespace sb {

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
    TypeRegistry::Finalize();
    if (options_.contentDir.empty()) options_.contentDir = SB_CONTENT_DIR;
    log_ = std::make_unique<Log>();
    if (options_.quietLog) log_->SetStderrLevel(LogLevel::Warning);
    time_ = std::make_unique<Time>();
    trace_ = std::make_unique<Trace>(*time_);
    // Copies log messages into the trace while tracing is on. The sink dereferences trace_, so the
    // trace has to exist before the sink is added.
    log_->AddSink([this](LogLevel level, std::string_view message) {
        if (trace_->enabled()) {
            trace_->Event("log", {{"level", LogLevelName(level)}, {"message", message}});
        }
    });
    random_ = std::make_unique<Random>();
    random_->Seed(options_.seed);
    clock_ = std::make_unique<SystemWallClock>();
    // Without a data directory the preferences get no file path, and Shutdown skips the save.
    if (options_.dataDir.empty()) {
        prefs_ = std::make_unique<Prefs>(*log_);
    } else {
        prefs_ = std::make_unique<Prefs>(options_.dataDir / "prefs.json", *log_);
    }
    prefs_->SetSaveListener([this](bool ok) { trace_->Event("prefs-save", {{"ok", ok}}); });
    // Content comes early because the time step, frame rate and input map are read from its
    // settings. It receives this engine half built: physics, audio and the scene do not exist yet,
    // so its constructor must not use them.
    content_ = std::make_unique<Content>(*this, options_.contentDir);
    const ContentSettings& settings = content_->settings();
    time_->setFixedDeltaTime(settings.fixedTimestep);
    time_->setTargetFrameRate(settings.frameRate);
    input_ = std::make_unique<Input>(*log_);
    // A bad input map costs only the named buttons and axes; construction goes on. JSON errors are
    // caught separately because they are not ContentErrors, and the file path is added to their
    // message here.
    try {
        input_->SetInputMap(InputMap::FromJson(
            settings.input, (options_.contentDir / "settings/settings.json: input").string()));
    } catch (const ContentError& e) {
        log_->Error("input map unusable, no named buttons or axes: {}", e.what());
    } catch (const Json::exception& e) {
        log_->Error("input map unusable, no named buttons or axes: {}: input: {}",
                    (options_.contentDir / "settings/settings.json").string(), e.what());
    }
    shaders_ = std::make_unique<ShaderLibrary>();
    renderSettings_ = std::make_unique<RenderSettings>();
    audio_ = std::make_unique<AudioMixer>();
    physics_ = std::make_unique<PhysicsWorld>(*this);
    routines_ = std::make_unique<RoutineScheduler>(*time_);
    routines_->SetFailureHandler([this](const std::string& message) {
        // The message is passed as an argument, not as the format string, so braces in it are
        // printed as they are.
        log_->Error("{}", message);
        trace_->Event("routine-failed", {{"message", message}});
    });
    invokes_ = std::make_unique<InvokeScheduler>(*time_, *log_);
    services_ = std::make_unique<Services>(*this);
    scene_ = std::make_unique<Scene>(*this);
}

Engine::~Engine() {
    // Objects first: their components still reach physics, audio and the schedulers.
    scene_.reset();
    // Ends the remaining routines while the other facilities are still alive; the members are
    // destroyed only after this body.
    routines_->StopEverything();
}

void Engine::SetClock(std::unique_ptr<WallClock> clock) {
    // A null clock keeps the current one. Otherwise the old clock is destroyed at once, and
    // references to it become invalid.
    if (clock) clock_ = std::move(clock);
}

bool Engine::Start(std::string_view level) {
    std::string name(level);
    // An empty name selects the first level in the settings.
    if (name.empty()) {
        const auto& levels = content_->settings().levels;
        if (levels.empty()) {
            log_->Error("the content settings list no levels");
            return false;
        }
        name = levels.front();
    }
    scene_->LoadLevelNow(name);
    // Success is read from the scene afterwards: if another level, or none, is loaded, the names
    // differ and the result is false.
    return scene_->loadedLevelName() == name;
}

void Engine::Step(double realDelta) {
    time_->BeginFrame(realDelta);
    // 1. input
    input_->BeginFrame(time_->unscaledDeltaTime());
    // 2. pending starts
    scene_->RunPendingStarts();
    // 3. fixed steps
    while (time_->NextFixedStep()) {
        // Runs before the physics step, so what the handlers change counts in that same step.
        // Contacts go out after each step, ahead of the next FixedUpdate. A frame may run this
        // loop several times or not at all.
        scene_->Dispatch(Message::FixedUpdate);
        physics_->Step(time_->fixedDeltaTime());
        physics_->DeliverContacts();
    }
    time_->EndFixedSteps();
    // 4. per-frame messages
    scene_->Dispatch(Message::Update);
    // 5. invoked methods
    invokes_->RunDue();
    // 6. routines
    routines_->ResumeDue();
    // 7. late per-frame messages
    scene_->Dispatch(Message::LateUpdate);
    // 8. render (and sound: the mixer follows real time)
    if (!audioDeviceDriven_) audio_->Advance(time_->unscaledDeltaTime());
    // Also needed when an audio device drives the mixer and Advance is skipped above.
    audio_->DrainEvents();
    services_->Update();
    // The render callback is optional, so the engine can run without drawing. It comes before the
    // removals, so objects destroyed in this frame are still there to be drawn.
    if (render_) render_(*this);
    // 9. removals
    scene_->ProcessRemovals();
    // 10. a requested level load
    scene_->ProcessLevelLoad();
}

bool Engine::Shutdown() {
    // Only the first call can save; later calls return true at once.
    if (shutDown_) return true;
    shutDown_ = true;
    return options_.dataDir.empty() || prefs_->Save();
}

}  // namespace sb
