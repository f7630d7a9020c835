// Which levels the game's own buttons lead to, found by playing rather than by reading code: each
// level starts fresh (the run also in its paused and results states, and at a device generation
// that leaves through the loader), every button whose collider is enabled is tapped where the
// camera on top that draws its layer shows it on the 640 × 960 view, and the first level loaded
// within a few seconds is noted. Levels that move on by themselves (the start-up scene, the
// loaders) count with no tap. The table of ways goes to the test's output. The check fails on a
// level that nothing reached from the start-up scene loads (test levels aside, as the settings
// name them) and on a reached level with no way out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Behaviour.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

using test::kFrame;

constexpr int kWidth = 640, kHeight = 960;  // the headless view, pixels
constexpr int kSettleFrames = 150;          // past the scenes' intros, fades and ad pauses
constexpr int kWatchFrames = 240;           // a delayed load (the menu's 0.66 s cover) and more

// The component types a player taps.
constexpr const char* kButtonTypes[] = {"ActionButton", "MenuButton", "TouchButton3D",
                                        "MissionsMenuButton"};

// Levels that the game names but that no flow of the game loads: the loader of the help scene
// and the help scene behind it are opened by `--scene` only.
const std::set<std::string> kNotLoadedInPlay = {"LoaderCScene", "LoaderCTargetScene"};

// A way into a level's state before its buttons are tapped.
struct State {
    std::string level;
    std::string name;                    // for the table
    int generation = 0;                  // device generation
    std::function<void(Engine&)> enter;  // after the level has settled
};

struct Button {
    std::string path;
    Vector2 pixel;
};

struct Way {
    std::string from, state, button;
    Vector2 pixel;  // where it was tapped; (-1, -1) for a level that moves on by itself
    std::string to;
};

void Tap(Engine& engine, const Vector2& p) {
    engine.input().QueueEvent(InputEvent::TouchDown(0, p.x, p.y));
    engine.Step(kFrame);
    engine.input().QueueEvent(InputEvent::TouchUp(0, p.x, p.y));
    engine.Step(kFrame);
}

std::unique_ptr<Engine> Start(const State& state) {
    EngineOptions options;
    options.quietLog = true;
    options.network = NetworkKind::None;  // no placeholder ad stops the clock
    options.deviceGeneration = state.generation;
    auto engine = std::make_unique<Engine>(options);
    engine->input().SetScreenSize(kWidth, kHeight);
    engine->prefs().SetInt(keys::RunIntroStep.name, 6);  // a run past the lessons
    engine->scene().LoadLevel(state.level);
    test::StepFrames(*engine, kSettleFrames);
    if (state.enter) state.enter(*engine);
    return engine;
}

// Steps until the level changes; the level it changed to, or empty.
std::string Watch(Engine& engine, const std::string& from) {
    for (int i = 0; i < kWatchFrames; ++i) {
        if (engine.scene().loadedLevelName() != from) return engine.scene().loadedLevelName();
        engine.Step(kFrame);
    }
    return engine.scene().loadedLevelName() != from ? engine.scene().loadedLevelName() : "";
}

bool IsButton(const GameObject& object) {
    if (!object.activeInHierarchy()) return false;
    bool collider = false;
    for (const auto& c : object.components()) {
        if (const auto* col = dynamic_cast<const Collider*>(c.get()); col && col->enabled())
            collider = true;
    }
    if (!collider) return false;
    for (const char* type : kButtonTypes) {
        if (object.GetComponent(type)) return true;
    }
    return false;
}

// The buttons of the scene as they show: each at its centre through the camera on top that
// draws its layer and sees it in the view. Buttons no camera shows are left out.
std::vector<Button> Buttons(Engine& engine) {
    std::vector<Camera*> cameras = Camera::AllEnabled(engine.scene());
    std::reverse(cameras.begin(), cameras.end());  // the one drawn last first
    std::vector<Button> out;
    engine.scene().ForEachObject([&](GameObject& object) {
        if (!IsButton(object)) return;
        for (const Camera* camera : cameras) {
            if (!camera->DrawsLayer(object.layer)) continue;
            const Vector3 p = camera->WorldToScreenPoint(object.transform().position());
            if (p.z < camera->nearClipPlane() || p.z > camera->farClipPlane()) continue;
            if (p.x < 0 || p.y < 0 || p.x >= kWidth || p.y >= kHeight) continue;
            out.push_back({object.path(), {p.x, p.y}});
            return;
        }
    });
    return out;
}

std::vector<State> States(const std::vector<std::string>& levels) {
    std::vector<State> states;
    for (const std::string& level : levels)
        states.push_back({level, "start", 0, nullptr});
    // The run's buttons show once it is paused (a tap in the pause corner) or has ended.
    const auto pause = [](Engine& e) {
        Tap(e, {kWidth - 2.0f, 1.0f});
        test::StepFrames(e, 60);
    };
    states.push_back({std::string(ids::RunScene), "paused", 0, pause});
    states.push_back({std::string(ids::RunScene), "paused, generation 8", 8, pause});
    states.push_back({std::string(ids::RunScene), "results", 0, [](Engine& e) {
                          // A tilt steers the vehicle off the road. A first run's missions
                          // panel comes before the results; its button leads on.
                          e.input().QueueEvent(InputEvent::Tilt(0.5f));
                          for (int second = 0; second < 40; ++second) {
                              test::StepFrames(e, 60);
                              const std::vector<Button> shown = Buttons(e);
                              const auto on = [&](std::string_view part) {
                                  return std::find_if(
                                      shown.begin(), shown.end(), [&](const Button& b) {
                                          return b.path.find(part) != std::string::npos;
                                      });
                              };
                              if (on(ids::ResultsPanelObject) != shown.end()) return;
                              if (auto panel = on("MissionsListObject"); panel != shown.end()) {
                                  // Listed once, with the ways below.
                                  static bool listed = false;
                                  if (!std::exchange(listed, true))
                                      std::cout << "  RunScene [missions panel] " << panel->path
                                                << " @ " << std::lround(panel->pixel.x) << " "
                                                << std::lround(panel->pixel.y) << "\n";
                                  Tap(e, panel->pixel);
                              }
                          }
                      }});
    return states;
}

TEST(LevelReachability, EveryLevelOfPlayIsReachedFromStartUpAndHasAWayOut) {
#if defined(__SANITIZE_ADDRESS__)
    // Hundreds of fresh level loads run for many minutes under the sanitizers; the components
    // this walk presses are each covered there by their own tests.
    GTEST_SKIP() << "the level walk runs in the optimised build";
#endif
    const auto probe = test::MakeEngine();
    const ContentSettings& settings = probe->content().settings();
    const std::set<std::string> testLevels(settings.testLevels.begin(), settings.testLevels.end());
    std::vector<std::string> levels;
    for (const std::string& level : settings.levels) {
        if (!testLevels.count(level)) levels.push_back(level);
    }
    ASSERT_FALSE(levels.empty());

    std::vector<Way> ways;
    for (const State& state : States(levels)) {
        if (!state.enter) {
            // On its own, with no tap.
            const auto engine = Start(state);
            const std::string to = engine->scene().loadedLevelName() != state.level
                                       ? engine->scene().loadedLevelName()
                                       : Watch(*engine, state.level);
            if (!to.empty()) {
                ways.push_back({state.level, state.name, "(by itself)", {-1, -1}, to});
                continue;
            }
        }
        const auto first = Start(state);
        if (first->scene().loadedLevelName() != state.level) continue;
        for (const Button& button : Buttons(*first)) {
            const auto engine = Start(state);
            Tap(*engine, button.pixel);
            // A button that keeps the level (a tab, a buy, a toggle) is listed too: the table
            // is also where input scripts find every button's place.
            ways.push_back(
                {state.level, state.name, button.path, button.pixel, Watch(*engine, state.level)});
        }
    }

    // The pixels (origin bottom left) are where an input script taps these buttons.
    std::cout << "Ways between levels (from, state, button at its drawn place, to):\n";
    for (const Way& w : ways) {
        std::cout << "  " << w.from << " [" << w.state << "] " << w.button;
        if (w.pixel.x >= 0)
            std::cout << " @ " << std::lround(w.pixel.x) << " " << std::lround(w.pixel.y);
        std::cout << " -> " << (w.to.empty() ? "(stays)" : w.to) << "\n";
    }

    std::map<std::string, std::set<std::string>> next;
    for (const Way& w : ways) {
        if (!w.to.empty()) next[w.from].insert(w.to);
    }
    std::set<std::string> reached = {settings.levels.front()};
    std::vector<std::string> open = {settings.levels.front()};
    while (!open.empty()) {
        const std::string level = open.back();
        open.pop_back();
        for (const std::string& to : next[level]) {
            if (reached.insert(to).second) open.push_back(to);
        }
    }
    for (const std::string& level : levels) {
        if (kNotLoadedInPlay.count(level)) continue;
        EXPECT_TRUE(reached.count(level)) << level << ": nothing reached from start-up loads it";
        EXPECT_FALSE(next[level].empty()) << level << ": no way out";
    }
}

}  // namespace
}  // namespace sb
