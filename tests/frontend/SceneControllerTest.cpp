// The scene controller's run controls: swipes, the pause corner, the boost button and the held
// buttons, driven through the engine's input as a finger or keys would; and the button screen's
// pick of the pause screen's resume button.
#include <gtest/gtest.h>

#include <memory>

#include "TestEngine.h"
#include "frontend/SceneController.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "progression/ScoreAndAchievements.h"
#include "run/ChaseCamera.h"
#include "run/PlayerRunController.h"
#include "run/VehicleBody.h"
#include "runflow/RunFlowController.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

// The player run, the vehicle body, the flow controller and the camera are switched off, so the
// commands written stay where the controller put them. The pause corner lies right of x 500 and
// below y 100; the boost button spans x 20..120, y 100..200.
constexpr const char* kScene = R"({"objects": [
  {"name": "PlayerObject", "components": [{"type": "PlayerRunController", "enabled": false}]},
  {"name": "Vehicle", "components": [{"type": "VehicleBody", "enabled": false}]},
  {"name": "ScoreTrackerObject",
   "components": [{"type": "ScoreAndAchievements", "enabled": false}]},
  {"name": "MainCameraObject", "components": [{"type": "ChaseCamera", "enabled": false}]},
  {"name": "ControlRootObject", "children": [{"name": "FlowControllerChild",
    "components": [{"type": "RunFlowController", "enabled": false}]}]},
  {"name": "PickCamera", "components": [{"type": "Camera", "enabled": false}]},
  {"name": "ResumeButton", "tag": "WalkerTagF", "position": [0, 0, 3],
   "components": [{"type": "BoxCollider", "size": [1, 1, 0.05]},
                  {"type": "ActionButton", "actionId": 10}]},
  {"name": "SceneControllerObject", "components": [{"type": "SceneController", "mode": 1,
    "vehicleObject": "/Vehicle", "pauseCornerPoint": [500, 100],
    "boostButtonTopLeft": [20, 200], "boostButtonBottomRight": [120, 100]}]}
]})";

struct ControlsRig {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    SceneController* controller = nullptr;
    PlayerRunController* run = nullptr;
    VehicleBody* body = nullptr;
    RunFlowController* flow = nullptr;
    ScoreAndAchievements* score = nullptr;
    ChaseCamera* camera = nullptr;

    explicit ControlsRig(float dpi = 326.0f) {
        engine->input().SetDpi(dpi);
        test::AddSceneText(*engine, kScene);
        Scene& s = engine->scene();
        controller = s.Find(ids::SceneControllerObject)->GetComponent<SceneController>();
        run = s.Find(ids::PlayerObject)->GetComponent<PlayerRunController>();
        body = s.Find("Vehicle")->GetComponent<VehicleBody>();
        flow = s.Find("ControlRootObject/FlowControllerChild")->GetComponent<RunFlowController>();
        score = s.Find(ids::ScoreTrackerObject)->GetComponent<ScoreAndAchievements>();
        camera = s.Find(ids::MainCameraObject)->GetComponent<ChaseCamera>();
        engine->Step(test::kFrame);
    }

    void Queue(InputEvent e) { engine->input().QueueEvent(std::move(e)); }
    void Step() { engine->Step(test::kFrame); }

    // A finger goes down at `from`, moves to `to` in the next frame and lifts in the one after.
    void Drag(Vector2 from, Vector2 to) {
        Queue(InputEvent::TouchDown(0, from.x, from.y));
        Step();
        Queue(InputEvent::TouchMove(0, to.x, to.y));
        Step();
        Queue(InputEvent::TouchUp(0, to.x, to.y));
        Step();
        Step();
    }
    void Tap(Vector2 down, Vector2 up) {
        Queue(InputEvent::TouchDown(0, down.x, down.y));
        Step();
        Queue(InputEvent::TouchUp(0, up.x, up.y));
        Step();
        Step();
    }
};

// Finger travel in inches (x right, y up) gives the same command at any density; the dash is
// the long horizontal swipe, and a diagonal keeps the vertical command while the dash runs.
TEST(SceneControllerTest, SwipesByDirectionAndLengthAtTwoDensities) {
    struct Case {
        float inchesX, inchesY;
        int moveCommand, dashDirection;
    };
    const Case cases[] = {
        {-0.20f, 0.10f, 0, 0},  // too short on both axes
        {-0.26f, 0.0f, 2, 0},   // left turn, no dash
        {-0.36f, 0.0f, 2, 1},   // left turn and dash left
        {0.26f, 0.0f, 3, 0},    // right turn
        {0.36f, 0.0f, 3, 2},    // right turn and dash right
        {0.0f, 0.17f, 1, 0},    // up: jump (vertical threshold 0.16 inch)
        {0.0f, -0.17f, 4, 0},   // down: duck
        {0.0f, 0.15f, 0, 0},    // below the vertical threshold
        {-0.30f, 0.30f, 1, 0},  // diagonal: left turn written, then the jump stays
        {-0.40f, 0.40f, 1, 1},  // long diagonal: the dash starts, the jump stays
    };
    for (float dpi : {326.0f, 163.0f}) {
        ControlsRig rig(dpi);
        for (const Case& c : cases) {
            rig.run->moveCommand = 0;
            rig.run->dashDirection = 0;
            const Vector2 start(320.0f, 480.0f);
            rig.Drag(start, start + Vector2(c.inchesX * dpi, c.inchesY * dpi));
            EXPECT_EQ(rig.run->moveCommand, c.moveCommand)
                << "dpi " << dpi << ", travel " << c.inchesX << ", " << c.inchesY;
            EXPECT_EQ(rig.run->dashDirection, c.dashDirection)
                << "dpi " << dpi << ", travel " << c.inchesX << ", " << c.inchesY;
        }
    }
}

// At a low density 10 pixels are a long swipe in inches, but a squared travel of 100 pixels never
// fires; 11 pixels do.
TEST(SceneControllerTest, TenPixelsNeverSwipe) {
    ControlsRig rig(30.0f);
    rig.Drag({320, 480}, {310, 480});
    EXPECT_EQ(rig.run->moveCommand, 0);
    rig.Drag({320, 480}, {309, 480});
    EXPECT_EQ(rig.run->moveCommand, 2);
}

TEST(SceneControllerTest, InsideAZoneALongSwipeTurnsWithoutADash) {
    ControlsRig rig;
    rig.body->insideZone = true;
    rig.Drag({320, 480}, {320 - 0.5f * 326, 480});
    EXPECT_EQ(rig.run->moveCommand, 2);
    EXPECT_EQ(rig.run->dashDirection, 0);
}

// One swipe per touch, and only from a frame in which the finger moved.
TEST(SceneControllerTest, OneSwipePerTouchAndNoneWithoutAMove) {
    ControlsRig rig;
    rig.Tap({320, 480}, {320, 700});  // began, then ended far away: no moved frame
    EXPECT_EQ(rig.run->moveCommand, 0);

    rig.Queue(InputEvent::TouchDown(0, 320, 480));
    rig.Step();
    rig.Queue(InputEvent::TouchMove(0, 320, 600));  // jump
    rig.Step();
    rig.run->moveCommand = 0;
    rig.Queue(InputEvent::TouchMove(0, 100, 600));  // the same touch: no second swipe
    rig.Step();
    EXPECT_EQ(rig.run->moveCommand, 0);
}

// The pause corner is strict on both edges, and the tap must begin and end inside it.
TEST(SceneControllerTest, PauseCornerTaps) {
    struct Case {
        Vector2 down, up;
        bool pauses;
    };
    const Case cases[] = {
        {{600, 50}, {600, 50}, true},    {{600, 50}, {300, 50}, false},
        {{300, 50}, {600, 50}, false},   {{500, 50}, {500, 50}, false},
        {{600, 100}, {600, 100}, false}, {{501, 99}, {639, 0}, true},
    };
    ControlsRig rig;
    for (const Case& c : cases) {
        rig.flow->command = 0;
        rig.controller->pauseLockUntil = 0.0f;
        rig.Tap(c.down, c.up);
        EXPECT_EQ(rig.flow->command, c.pauses ? RunFlowController::kPause : 0)
            << c.down.x << "," << c.down.y << " -> " << c.up.x << "," << c.up.y;
    }
}

// After a pause, further pause taps are refused for 1.5 s of real time; a crash and the
// slow-motion shot refuse them too, and a second finger stops the test altogether.
TEST(SceneControllerTest, PauseRefusals) {
    ControlsRig rig;
    rig.Tap({600, 50}, {600, 50});
    ASSERT_EQ(rig.flow->command, RunFlowController::kPause);
    rig.flow->command = 0;
    rig.Tap({600, 50}, {600, 50});
    EXPECT_EQ(rig.flow->command, 0) << "within the lock";
    test::StepFrames(*rig.engine, 90);
    rig.Tap({600, 50}, {600, 50});
    EXPECT_EQ(rig.flow->command, RunFlowController::kPause) << "after 1.5 s";

    rig.run->crashed = true;
    rig.flow->command = 0;
    rig.controller->pauseLockUntil = 0.0f;
    rig.Tap({600, 50}, {600, 50});
    EXPECT_EQ(rig.flow->command, 0) << "crashed";
    rig.run->crashed = false;

    rig.camera->mode = ChaseCamera::kSlowReturn;
    rig.Tap({600, 50}, {600, 50});
    EXPECT_EQ(rig.flow->command, 0) << "slow-motion shot";
    rig.camera->mode = ChaseCamera::kAttached;

    rig.Queue(InputEvent::TouchDown(1, 300, 700));
    rig.Step();
    rig.Tap({600, 50}, {600, 50});
    EXPECT_EQ(rig.flow->command, 0) << "two fingers";
}

// The boost fires on touch-down strictly inside the button, while offered and not crashed.
TEST(SceneControllerTest, BoostButton) {
    struct Case {
        Vector2 at;
        bool offered, crashed, boosts;
    };
    const Case cases[] = {
        {{70, 150}, true, false, true},   {{20, 150}, true, false, false},
        {{70, 200}, true, false, false},  {{119, 101}, true, false, true},
        {{70, 150}, false, false, false}, {{70, 150}, true, true, false},
    };
    for (const Case& c : cases) {
        ControlsRig rig;
        rig.run->boostOfferActive = c.offered;
        rig.run->crashed = c.crashed;
        rig.Queue(InputEvent::TouchDown(0, c.at.x, c.at.y));
        rig.Step();
        EXPECT_EQ(rig.score->sceneAwardFlag, c.boosts) << c.at.x << "," << c.at.y;
    }
}

// Held buttons rewrite the command every frame; the last one in the order right, left, jump,
// duck wins.
TEST(SceneControllerTest, HeldButtonsWriteMoveCommands) {
    ControlsRig rig;
    rig.Queue(InputEvent::ButtonDown(std::string(ids::JumpName)));
    rig.Step();
    EXPECT_EQ(rig.run->moveCommand, 1);
    rig.run->moveCommand = 0;
    rig.Step();
    EXPECT_EQ(rig.run->moveCommand, 1) << "held, not edge-triggered";

    rig.Queue(InputEvent::ButtonDown(std::string(ids::MultiplierSuffix)));
    rig.Queue(InputEvent::ButtonDown(std::string(ids::DuckButtonName)));
    rig.Step();
    EXPECT_EQ(rig.run->moveCommand, 4);
    rig.Queue(InputEvent::ButtonUp(std::string(ids::JumpName)));
    rig.Queue(InputEvent::ButtonUp(std::string(ids::DuckButtonName)));
    rig.Step();
    EXPECT_EQ(rig.run->moveCommand, 3);
}

// On a button screen a tap on the resume button writes the resume command; without a touch
// camera nothing is picked, and a drag beyond the tolerance cancels the press.
TEST(SceneControllerTest, ButtonScreenPicksThroughTheTouchCamera) {
    ControlsRig rig;
    rig.controller->mode = SceneController::kButtonScreen;
    const Vector2 centre(320, 480);  // the button sits straight ahead of the camera
    rig.Tap(centre, centre);
    EXPECT_EQ(rig.flow->command, 0) << "no touch camera";
    EXPECT_FALSE(rig.controller->pressedButton);

    rig.controller->touchCamera = &rig.engine->scene().Find("PickCamera")->transform();
    rig.Tap(centre, centre);
    EXPECT_EQ(rig.flow->command, RunFlowController::kResume);

    rig.flow->command = 0;
    rig.Drag(centre, centre + Vector2(30, 15));  // |30 + 15| > 40
    EXPECT_EQ(rig.flow->command, 0);
}

}  // namespace
}  // namespace sb
