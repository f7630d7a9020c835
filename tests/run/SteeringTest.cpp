// Tilt steering, the dash and the edge push along the vehicle root's local z (positive: left).
#include <gtest/gtest.h>

#include "VehicleRig.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"

namespace sb {
namespace {

using test::kFrame;

class SteeringTest : public test::VehicleRig {
protected:
    void SetUp() override {
        Build();
        // A tenth of the remaining gap per frame: converges well within a second.
        run->lateralCurve = AnimationCurve::Linear(0.0f, 0.0f, 10.0f, 1.0f);
    }

    void Tilt(float x) {
        InputEvent e;
        e.kind = InputEvent::Kind::Tilt;
        e.x = x;
        engine->input().QueueEvent(e);
    }
    float Lateral() const { return body->transform().localPosition().z; }
    void SetLateral(float z) {
        Vector3 p = body->transform().localPosition();
        p.z = z;
        body->transform().setLocalPosition(p);
    }
};

TEST_F(SteeringTest, TiltSetsTheLateralTargetClampedToTheLane) {
    struct Case {
        float acceleration;
        float target;
    };
    for (Case c : {Case{0.0f, 0.0f}, Case{0.1f, -0.6f}, Case{-0.5f, 1.8f}, Case{0.3f, -1.8f},
                   Case{-0.3f, 1.8f}}) {
        SCOPED_TRACE(c.acceleration);
        Tilt(c.acceleration);
        test::StepFrames(*engine, 150);
        EXPECT_NEAR(Lateral(), c.target, 1e-3f);
    }
}

TEST_F(SteeringTest, EdgePushStartsJustPastTheLane) {
    run->onEdgeSurface = true;
    SetLateral(1.79f);
    Tilt(-0.5f);  // holds the vehicle at the lane's edge, 1.8
    engine->Step(kFrame);
    EXPECT_EQ(run->dashDirection, PlayerRunController::DashDirection::Tilt);

    test::StepFrames(*engine, 120);  // now at 1.8, beyond 1.79
    EXPECT_EQ(run->dashDirection, PlayerRunController::DashDirection::EdgePush);
    EXPECT_NEAR(Lateral(), 4.1f, 1e-3f);

    // On the right-hand edge the push goes the other way; in the air there is none.
    SetUp();
    run->onEdgeSurface = true;
    body->airborne = true;
    SetLateral(-1.8f);
    engine->Step(kFrame);
    EXPECT_EQ(run->dashDirection, PlayerRunController::DashDirection::Tilt);
    body->airborne = false;
    SetLateral(-1.8f);
    test::StepFrames(*engine, 120);
    EXPECT_EQ(run->dashDirection, PlayerRunController::DashDirection::EdgePush);
    EXPECT_NEAR(Lateral(), -4.1f, 1e-3f);
}

TEST_F(SteeringTest, DashHoldsItsSideThenTheAttackEndsIt) {
    const float start = Now();
    run->dashDirection = PlayerRunController::DashDirection::Left;
    run->StartCoroutine(run->StartDash());
    ASSERT_TRUE(StepUntil([&] { return body->dashCooldownEnd > start; }, 0.4f));
    // The attack starts after 0.25 s and ends the dash 0.25 s later.
    EXPECT_NEAR(Now() - start, 0.25f, 2.0f * kFrame);
    EXPECT_GT(Lateral(), 1.5f);  // on its way to 2.1
    ASSERT_TRUE(StepUntil(
        [&] { return run->dashDirection == PlayerRunController::DashDirection::Tilt; }, 0.4f));
    EXPECT_NEAR(Now() - start, 0.5f, 2.0f * kFrame);
    EXPECT_FALSE(run->crashed);

    // A second dash 3 s later, inside the attack's 5 s cooldown, crashes with kind 3.
    StepUntil([] { return false; }, 3.0f);
    const float second = Now();
    run->dashDirection = PlayerRunController::DashDirection::Right;
    run->StartCoroutine(run->StartDash());
    ASSERT_TRUE(StepUntil([&] { return run->crashed; }, 0.5f));
    EXPECT_EQ(run->crashKind, PlayerRunController::CrashKind::HeavyObstacle);
    EXPECT_NEAR(Now() - second, 0.25f, 2.0f * kFrame);
}

TEST_F(SteeringTest, TurnPieceCancelsTheDashAfterOneStep) {
    body->onTurnPiece = true;
    run->dashDirection = PlayerRunController::DashDirection::Right;
    run->StartCoroutine(run->StartDash());
    engine->Step(kFrame);
    EXPECT_EQ(run->dashDirection, PlayerRunController::DashDirection::Tilt);
    EXPECT_NEAR(Lateral(), -0.21f, 1e-3f);  // one step toward -2.1, then back to tilt steering
    StepUntil([] { return false; }, 0.5f);
    EXPECT_FALSE(run->crashed);
    EXPECT_LT(body->dashCooldownEnd, Now());  // no attack
    EXPECT_NEAR(Lateral(), 0.0f, 0.02f);      // back toward the tilt target
}

TEST_F(SteeringTest, CrashedOrPausedVehicleKeepsItsLateralPosition) {
    SetLateral(1.0f);
    run->crashed = true;
    Tilt(0.5f);
    test::StepFrames(*engine, 30);
    EXPECT_FLOAT_EQ(Lateral(), 1.0f);

    // Paused on an edge surface: neither tilt nor the edge push moves it.
    run->crashed = false;
    run->onEdgeSurface = true;
    SetLateral(1.85f);
    engine->time().setTimeScale(0.0001f);
    test::StepFrames(*engine, 60);
    EXPECT_FLOAT_EQ(Lateral(), 1.85f);
    EXPECT_EQ(run->dashDirection, PlayerRunController::DashDirection::Tilt);
}

}  // namespace
}  // namespace sb
