// The run flow: the begin of the run with its fog ease, pause and resume with their fades on the
// real-time clock and the pause screen, the refusals, the leave, and the end-of-run overlay.
#include <gtest/gtest.h>

#include <memory>

#include "TestEngine.h"
#include "frontend/SceneController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "run/ChaseCamera.h"
#include "run/PlayerRunController.h"
#include "runflow/RunFlowController.h"
#include "shared/Identifiers.h"
#include "world/RoadChainBuilder.h"
#include "world/TimedDespawn.h"

namespace sb {
namespace {

// The player run and the chase camera are switched off; the flow controller fades the sources
// of Music (on its own), Sfx1 (the group's gate) and Sfx4 (a fast one of the group).
constexpr const char* kScene = R"({"objects": [
  {"name": "PlayerObject",
   "components": [{"type": "PlayerRunController", "enabled": false, "speed": 40}]},
  {"name": "MainCameraObject", "components": [{"type": "Camera"}, {"type": "AudioListener"},
                                              {"type": "ChaseCamera", "enabled": false}]},
  {"name": "PauseCameraObject", "components": [{"type": "Camera", "enabled": false}]},
  {"name": "SceneControllerObject", "components": [{"type": "SceneController", "mode": 1}]},
  {"name": "RunFaderObject", "components": [{"type": "ScreenTexture", "enabled": false},
                                            {"type": "ScreenFader"}]},
  {"name": "Music", "components": [{"type": "AudioSource"}]},
  {"name": "Sfx1", "components": [{"type": "AudioSource"}]},
  {"name": "Sfx4", "components": [{"type": "AudioSource"}]},
  {"name": "RoadSpawnPointName", "components": [{"type": "RoadChainBuilder", "enabled": false},
                                                {"type": "TimedDespawn", "enabled": false}]},
  {"name": "ControlRootObject", "children": [
    {"name": "FlowControllerChild", "components": [{"type": "RunFlowController",
      "pauseScreenPrefab": "prefab:PauseScreen", "audioObject0": "/Music",
      "audioObject1": "/Sfx1", "audioObject4": "/Sfx4"}]},
    {"name": "InRunOverlayParent", "children": [{"name": "InRunOverlayObject"}]}]},
  {"name": "Elsewhere", "children": [{"name": "InRunOverlayObject"}]}
]})";

struct FlowRig {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    RunFlowController* flow = nullptr;
    PlayerRunController* run = nullptr;
    SceneController* controller = nullptr;

    FlowRig() {
        test::AddSceneText(*engine, kScene);
        Scene& s = engine->scene();
        flow = s.Find("ControlRootObject/FlowControllerChild")->GetComponent<RunFlowController>();
        run = s.Find(ids::PlayerObject)->GetComponent<PlayerRunController>();
        controller = s.Find(ids::SceneControllerObject)->GetComponent<SceneController>();
        engine->Step(test::kFrame);
    }
    void Step(int frames = 1) { test::StepFrames(*engine, frames); }
    float Pitch(const char* name) const {
        return engine->scene().Find(name)->GetComponent<AudioSource>()->pitch();
    }
    float TimeScale() const { return engine->time().timeScale(); }
    bool CameraOn(const char* name) const {
        return engine->scene().Find(name)->GetComponent<Camera>()->enabled();
    }
    bool PauseScreenShown() const {
        return engine->scene().Find("PauseCameraObject/PauseScreenObject") != nullptr;
    }
};

// The first begin switches the first spawn point on and, for one second of game time, writes 28
// into the player's speed every frame while the fog eases from 45 toward 65 (it reaches 48.125).
TEST(RunFlowControllerTest, FirstBeginHoldsTheStartSpeedDuringTheFogEase) {
    FlowRig rig;
    GameObject* spawn = rig.engine->scene().Find(ids::RoadSpawnPointName);
    rig.flow->command = RunFlowController::kBeginRun;
    rig.Step();
    EXPECT_TRUE(spawn->GetComponent<RoadChainBuilder>()->enabled());
    EXPECT_TRUE(spawn->GetComponent<TimedDespawn>()->enabled());
    EXPECT_EQ(rig.controller->mode, SceneController::kRunControls);
    while (rig.engine->time().time() < 0.98f) {
        rig.run->speed = 50.0f;
        rig.Step();
        ASSERT_FLOAT_EQ(rig.run->speed, 28.0f) << "at " << rig.engine->time().time();
    }
    rig.Step(3);
    rig.run->speed = 50.0f;
    rig.Step();
    EXPECT_FLOAT_EQ(rig.run->speed, 50.0f) << "the hold ends after 1 s";
    const RenderSettings& render = rig.engine->renderSettings();
    EXPECT_NEAR(render.fogStartDistance, 48.125f, 0.05f);
    EXPECT_FLOAT_EQ(render.fogEndDistance, render.fogStartDistance + 20.0f);

    // A later begin holds nothing.
    rig.flow->command = RunFlowController::kStartBeginRun;
    rig.Step();
    rig.run->speed = 50.0f;
    rig.Step();
    EXPECT_FLOAT_EQ(rig.run->speed, 50.0f);
}

// Pause: the time scale falls to 0.0001 within 1/9 s and the pitches to 0 within 0.5 s of real
// time; the pause screen shows 0.5 s after the pause. Resume: the time scale rises at 0.35 per
// real second from 0.0001, the pitches from 0.3 (the fast ones at 2 per second), and both end
// at exactly 1.
TEST(RunFlowControllerTest, PauseAndResumeFadeOnRealTime) {
    FlowRig rig;
    rig.flow->command = RunFlowController::kBeginRun;  // the run camera becomes the active one
    rig.Step(70);
    rig.flow->command = RunFlowController::kPause;
    rig.Step();  // the stamp: d = 0
    EXPECT_EQ(rig.controller->mode, SceneController::kButtonScreen);
    rig.Step(3);  // d = 0.05 s
    EXPECT_NEAR(rig.TimeScale(), 1.0f - 0.9999f * 0.45f, 1e-4f);
    EXPECT_NEAR(rig.Pitch("Sfx1"), 0.9f, 1e-4f);
    rig.Step(12);  // d = 0.25 s
    EXPECT_NEAR(rig.TimeScale(), 0.0001f, 1e-7f);
    EXPECT_NEAR(rig.Pitch("Sfx1"), 0.5f, 1e-4f);
    EXPECT_NEAR(rig.Pitch("Sfx4"), 0.5f, 1e-4f);
    EXPECT_NEAR(rig.Pitch("Music"), 0.5f, 1e-4f);
    EXPECT_FALSE(rig.PauseScreenShown());
    rig.Step(16);  // d = 0.52 s
    EXPECT_FLOAT_EQ(rig.Pitch("Sfx1"), 0.0f);
    EXPECT_TRUE(rig.PauseScreenShown());
    EXPECT_TRUE(rig.CameraOn("PauseCameraObject"));
    EXPECT_FALSE(rig.CameraOn("MainCameraObject"));
    EXPECT_EQ(rig.controller->touchCamera.get(),
              &rig.engine->scene().Find("PauseCameraObject")->transform());

    rig.flow->command = RunFlowController::kResume;
    rig.Step();  // the stamp
    EXPECT_EQ(rig.controller->mode, SceneController::kRunControls);
    EXPECT_NEAR(rig.Pitch("Sfx1"), 0.3f, 1e-4f);
    rig.Step(30);  // d = 0.5 s; the screen went after 0.03 s of game time
    EXPECT_NEAR(rig.TimeScale(), 0.0001f + 0.9999f * 0.175f, 1e-3f);
    EXPECT_NEAR(rig.Pitch("Sfx1"), 0.3f + 0.7f * 0.15f, 1e-4f);
    EXPECT_FLOAT_EQ(rig.Pitch("Sfx4"), 1.0f);
    EXPECT_FALSE(rig.PauseScreenShown());
    EXPECT_TRUE(rig.CameraOn("MainCameraObject"));
    EXPECT_FALSE(rig.CameraOn("PauseCameraObject"));
    rig.Step(150);  // d = 3 s: the time scale has ended, the slow pitches not yet
    EXPECT_FLOAT_EQ(rig.TimeScale(), 1.0f);
    EXPECT_EQ(rig.flow->timeScaleFade, RunFlowController::kFadeIdle);
    EXPECT_EQ(rig.flow->pitchFade, RunFlowController::kFadeToNormal);
    rig.Step(30);  // d = 3.5 s
    EXPECT_EQ(rig.flow->pitchFade, RunFlowController::kFadeIdle);
    EXPECT_FLOAT_EQ(rig.Pitch("Sfx1"), 1.0f);
    EXPECT_FLOAT_EQ(rig.Pitch("Music"), 1.0f);
}

// A pause is refused while crashed and while the slow-motion shot runs.
TEST(RunFlowControllerTest, PauseRefusedWhileCrashedOrDuringTheShot) {
    for (int which : {0, 1}) {
        FlowRig rig;
        if (which == 0) rig.run->crashed = true;
        if (which == 1) {
            rig.engine->scene().Find(ids::MainCameraObject)->GetComponent<ChaseCamera>()->mode =
                ChaseCamera::kSlowDrift;
        }
        rig.flow->command = RunFlowController::kPause;
        rig.Step(40);
        EXPECT_FLOAT_EQ(rig.TimeScale(), 1.0f) << (which == 0 ? "crashed" : "shot");
        EXPECT_EQ(rig.flow->timeScaleFade, RunFlowController::kFadeIdle);
        EXPECT_NE(rig.controller->mode, SceneController::kButtonScreen);
        EXPECT_FALSE(rig.PauseScreenShown());
    }
}

// A resume before the pause screen appeared cancels it; nothing is left behind.
TEST(RunFlowControllerTest, ResumeBeforeThePauseScreenCancelsIt) {
    FlowRig rig;
    rig.flow->command = RunFlowController::kPause;
    rig.Step(10);
    rig.flow->command = RunFlowController::kResume;
    rig.Step(240);
    EXPECT_FALSE(rig.PauseScreenShown());
    EXPECT_FALSE(rig.flow->pauseScreenPending);
    EXPECT_FLOAT_EQ(rig.TimeScale(), 1.0f);
    EXPECT_TRUE(rig.CameraOn("MainCameraObject"));
}

// Leaving a paused run puts the time scale back to 1 at the load request, and the pause fade
// does not pull it down again (the menu level is missing here, so the scene keeps running).
TEST(RunFlowControllerTest, LeavingAPausedRunRestoresTheTimeScale) {
    FlowRig rig;
    rig.flow->command = RunFlowController::kPause;
    rig.Step(20);
    ASSERT_NEAR(rig.TimeScale(), 0.0001f, 1e-7f);
    rig.flow->command = RunFlowController::kLoadMenu;
    rig.Step(3);
    EXPECT_FLOAT_EQ(rig.TimeScale(), 1.0f);
}

// The end of the run removes the overlay only by its path under the control root.
TEST(RunFlowControllerTest, EndOfRunRemovesTheOverlayByItsPath) {
    FlowRig rig;
    rig.flow->command = RunFlowController::kEndRunToResults;
    rig.Step(2);
    EXPECT_EQ(rig.engine->scene().Find("ControlRootObject/InRunOverlayParent/InRunOverlayObject"),
              nullptr);
    EXPECT_NE(rig.engine->scene().Find("Elsewhere/InRunOverlayObject"), nullptr);
    EXPECT_EQ(rig.controller->mode, SceneController::kButtonScreen);

    // Again, with the overlay gone from the path but one left elsewhere: nothing else goes.
    rig.flow->command = RunFlowController::kEndRunToResults;
    rig.Step(2);
    EXPECT_NE(rig.engine->scene().Find("Elsewhere/InRunOverlayObject"), nullptr);
}

}  // namespace
}  // namespace sb
