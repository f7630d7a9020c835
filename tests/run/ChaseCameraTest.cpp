#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Time.h"
#include "run/ChaseCamera.h"
#include "run/PlayerRunController.h"

namespace sb {
namespace {

// The camera and its target; the player stands still (its controller only holds the speed).
constexpr const char* kScene = R"({"objects": [
  {"name": "PlayerObject", "components": [{"type": "PlayerRunController", "enabled": false}],
   "children": [{"name": "Target", "position": [-10, 8, 0], "euler": [12, 90, 0]}]},
  {"name": "MainCameraObject", "components": [
    {"type": "ChaseCamera", "target": "/PlayerObject/Target", "playerObject": "/PlayerObject"}]}
]})";

struct CameraRig {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    ChaseCamera* camera = nullptr;
    PlayerRunController* run = nullptr;
    Transform* target = nullptr;

    CameraRig() {
        test::AddSceneText(*engine, kScene);
        camera = engine->scene().Find("MainCameraObject")->GetComponent<ChaseCamera>();
        run = engine->scene().Find("PlayerObject")->GetComponent<PlayerRunController>();
        target = &engine->scene().Find("PlayerObject/Target")->transform();
        engine->Step(test::kFrame);
    }
    Vector3 Position() const { return camera->transform().position(); }
};

// Attached, the camera sits on its target, but never below height 5.5 (x and z kept).
TEST(ChaseCameraTest, FollowsTheTargetAboveTheHeightFloor) {
    struct Case {
        float targetHeight, cameraHeight;
    };
    for (const Case& c : {Case{8.0f, 8.0f}, Case{5.5f, 5.5f}, Case{2.0f, 5.5f}}) {
        CameraRig rig;
        rig.target->setPosition({3.0f, c.targetHeight, -4.0f});
        rig.engine->Step(test::kFrame);
        EXPECT_FLOAT_EQ(rig.Position().x, 3.0f);
        EXPECT_FLOAT_EQ(rig.Position().y, c.cameraHeight) << "target at " << c.targetHeight;
        EXPECT_FLOAT_EQ(rig.Position().z, -4.0f);
        EXPECT_NEAR(rig.camera->transform().eulerAngles().y, 90.0f, 1e-3f);
    }
}

// The crash drift moves forward and a little up, slowing to rest within 0.5 s; from speed 0 it
// does not move.
TEST(ChaseCameraTest, DriftsForwardToRestFromTheCrashSpeed) {
    for (float speed : {0.0f, 20.0f}) {
        CameraRig rig;
        rig.run->speed = speed;
        const Vector3 start = rig.Position();
        rig.camera->StartDrift();
        test::StepFrames(*rig.engine, 36);  // 0.6 s
        const Vector3 atRest = rig.Position();
        test::StepFrames(*rig.engine, 30);
        EXPECT_EQ(rig.camera->mode, ChaseCamera::kFastDrift);
        EXPECT_FLOAT_EQ(rig.Position().x, atRest.x);
        EXPECT_FLOAT_EQ(rig.Position().y, atRest.y);
        if (speed == 0.0f) {
            EXPECT_FLOAT_EQ(atRest.x, start.x);
            EXPECT_FLOAT_EQ(atRest.y, start.y);
        } else {
            // The camera looks along +x (yaw 90, pitch 12): forward gains x, and it rises.
            EXPECT_GT(atRest.x, start.x + 1.0f);
            EXPECT_GT(atRest.y, start.y);
        }
    }
}

// The shot: 0.75 s of drift at scale 1, then the return while the time scale rises from 0.1 by
// 0.225 per real second; after 2 s of game time (about 3.8 s of real time, the scale near 0.95)
// the camera is attached again and the scale is 1.
TEST(ChaseCameraTest, SlowMotionShotEasesTheTimeScaleOnRealTime) {
    CameraRig rig;
    Engine& engine = *rig.engine;
    rig.camera->StartCoroutine(rig.camera->StartSlowMotionShot());
    EXPECT_EQ(rig.camera->mode, ChaseCamera::kSlowDrift);
    EXPECT_TRUE(rig.camera->ShotRunning());
    const float shotStart = engine.time().time();
    while (rig.camera->mode == ChaseCamera::kSlowDrift) {
        EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);
        engine.Step(test::kFrame);
    }
    EXPECT_NEAR(engine.time().time() - shotStart, 0.75f, 0.02f);
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 0.1f);
    const float realStart = rig.camera->realStartTime;

    float lastScale = 0.1f;
    while (rig.camera->mode == ChaseCamera::kSlowReturn) {
        lastScale = engine.time().timeScale();
        engine.Step(test::kFrame);
        if (rig.camera->mode != ChaseCamera::kSlowReturn) break;
        const float real = engine.time().realtimeSinceStartup() - realStart;
        EXPECT_FLOAT_EQ(engine.time().timeScale(), ChaseCamera::ShotTimeScale(real));
        ASSERT_LT(real, 10.0f);
    }
    const float realLength = engine.time().realtimeSinceStartup() - realStart;
    EXPECT_NEAR(realLength, 3.8f, 0.05f);
    EXPECT_NEAR(lastScale, 0.95f, 0.01f);
    EXPECT_EQ(rig.camera->mode, ChaseCamera::kAttached);
    EXPECT_FALSE(rig.camera->ShotRunning());
    EXPECT_FLOAT_EQ(engine.time().timeScale(), 1.0f);

    // The curve itself: 0.1 at the start, 0.55 after 2 s, 1 from 4 s on.
    EXPECT_FLOAT_EQ(ChaseCamera::ShotTimeScale(0.0f), 0.1f);
    EXPECT_FLOAT_EQ(ChaseCamera::ShotTimeScale(2.0f), 0.55f);
    EXPECT_FLOAT_EQ(ChaseCamera::ShotTimeScale(5.0f), 1.0f);
}

}  // namespace
}  // namespace sb
