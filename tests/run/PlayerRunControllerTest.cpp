#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "run/PlayerRunController.h"

namespace sb {
namespace {

using test::kFrame;

class PlayerRunControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        GameObject& player = engine->scene().CreateObject("PlayerObject");
        run = player.AddComponent<PlayerRunController>();
        // The start message runs in the first frame.
        engine->Step(kFrame);
    }

    float Now() { return engine->time().time(); }
    Transform& Rig() { return run->transform(); }

    std::unique_ptr<Engine> engine;
    PlayerRunController* run = nullptr;
};

TEST_F(PlayerRunControllerTest, DistanceCountsHalfTheUnitsTravelled) {
    run->speed = 30.0f;
    const float startX = Rig().position().x;
    const float startDistance = run->distance;
    test::StepFrames(*engine, 120);

    const float travelled = Rig().position().x - startX;
    EXPECT_NEAR(travelled, 30.0f * 2.0f, 1e-3f);
    EXPECT_NEAR(run->distance - startDistance, travelled * 0.5f, 1e-3f);
}

TEST_F(PlayerRunControllerTest, CrashedWithoutCrashMotionNeitherMovesNorCounts) {
    run->speed = 30.0f;
    run->crashed = true;
    const float startX = Rig().position().x;
    test::StepFrames(*engine, 30);
    EXPECT_FLOAT_EQ(Rig().position().x, startX);
    EXPECT_FLOAT_EQ(run->distance, 0.0f);
}

// A crash at speed 40: state 1 stops in 1 s (+10), state 2 in 1.25 s (+12.5), state 3 rolls back
// from 10 units per second to rest in 1.25 s (-3.125). The frame sum differs from the integral by
// less than one frame's distance at the crash speed.
TEST_F(PlayerRunControllerTest, CrashMotionStatesChangeTheDistanceByTheirStoppingDistance) {
    struct Case {
        int state;
        float distance;
    };
    const float oneFrame = 40.0f * static_cast<float>(kFrame) * 0.5f;
    for (Case c : {Case{1, 10.0f}, Case{2, 12.5f}, Case{3, -3.125f}}) {
        SCOPED_TRACE(c.state);
        SetUp();
        run->speed = 40.0f;
        run->crashSpeed = 40.0f;
        run->crashed = true;
        run->crashMotion = static_cast<PlayerRunController::CrashMotion>(c.state);
        run->crashTime = Now();
        const float startX = Rig().position().x;
        test::StepFrames(*engine, 120);

        EXPECT_NEAR(run->distance, c.distance, oneFrame);
        EXPECT_NEAR(Rig().position().x - startX, run->distance * 2.0f, 1e-3f);
        EXPECT_FLOAT_EQ(run->speed, 0.0f);  // at rest, the state kept
        EXPECT_EQ(run->crashMotion, static_cast<PlayerRunController::CrashMotion>(c.state));
    }
}

// The yaw eases over a 0.35 s window at rate 5 + (speed - 33) * 0.2: done after 0.25 s at speed
// 28, short of the target when the window closes at 20, not moving at all at 8.
TEST_F(PlayerRunControllerTest, TurnYawEaseDependsOnSpeed) {
    struct Case {
        float speed;
        float lowest;
        float highest;
    };
    for (Case c :
         {Case{28.0f, 89.99f, 90.01f}, Case{20.0f, 70.0f, 77.0f}, Case{8.0f, 0.0f, 0.0f}}) {
        SCOPED_TRACE(c.speed);
        SetUp();
        run->speed = c.speed;
        run->yawBeforeTurn = 0;
        run->yawAfterTurn = 90;
        run->turnTime = Now();
        if (c.speed == 28.0f) {
            test::StepFrames(*engine, 16);  // 0.267 s
            EXPECT_NEAR(Rig().eulerAngles().y, 90.0f, 0.01f);
        }
        test::StepFrames(*engine, 30);  // the window has closed
        const float settled = Rig().eulerAngles().y;
        EXPECT_GE(settled, c.lowest);
        EXPECT_LE(settled, c.highest);
        test::StepFrames(*engine, 10);
        EXPECT_FLOAT_EQ(Rig().eulerAngles().y, settled);
    }
}

TEST_F(PlayerRunControllerTest, NoTurnEaseBeforeTheFirstTurn) {
    // Early in the application's life (game time under 0.35 s) the rig keeps its yaw.
    Rig().setEulerAngles(Vector3(0, 45, 0));
    run->speed = 28.0f;
    test::StepFrames(*engine, 5);
    EXPECT_NEAR(Rig().eulerAngles().y, 45.0f, 1e-3f);
}

}  // namespace
}  // namespace sb
