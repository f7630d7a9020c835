// The follower over the vehicle on the vehicle rig: it takes the vehicle's lateral position,
// floats at half the vehicle's height plus 8.3, dips while the vehicle ducks under an overhead
// structure, and shakes for 0.2 s.
#include <gtest/gtest.h>

#include "platform/physics/BoxCollider.h"
#include "run/VehicleFollower.h"
#include "run/VehicleRig.h"
#include "world/RunDirector.h"

namespace sb {
namespace {

class VehicleFollowerTest : public test::VehicleRig {
protected:
    void SetUp() override {
        Build();
        director = engine->scene().Find("DirectorObject")->GetComponent<RunDirector>();
    }

    // Adds the follower under the player object; it starts in the next frame.
    void AddFollower() {
        GameObject& object = engine->scene().CreateObject("FollowerObject");
        object.transform().SetParent(&run->transform(), false);
        object.transform().setLocalPosition(Vector3(0.0f, 7.0f, 0.0f));
        collider = object.AddComponent<BoxCollider>();
        collider->setIsTrigger(true);
        follower = object.AddComponent<VehicleFollower>();
        follower->targetObject = &body->transform();
        follower->shakeAmplitude = 10;
        follower->shakeInterval = 3;
        engine->Step(test::kFrame);
    }
    Vector3 Local() const { return follower->transform().localPosition(); }
    float Rest() const { return body->transform().position().y * 0.5f + 8.3f; }

    RunDirector* director = nullptr;
    BoxCollider* collider = nullptr;
    VehicleFollower* follower = nullptr;
};

TEST_F(VehicleFollowerTest, FollowsSidewaysAndSettlesAtItsFloatingHeight) {
    AddFollower();
    body->transform().setLocalPosition(body->transform().localPosition() + Vector3(0, 0, 2.5f));
    test::StepFrames(*engine, 120);
    EXPECT_FLOAT_EQ(Local().z, body->transform().localPosition().z);
    EXPECT_NEAR(Local().y, Rest(), 0.01f);
    EXPECT_EQ(follower->phase, 0);
    EXPECT_TRUE(collider->enabled());
}

TEST_F(VehicleFollowerTest, DucksUnderAnOverheadThenRecoversItsTilt) {
    AddFollower();
    body->overheadState = 1;
    body->ducking = true;
    body->duckEndTime = Now() + 100.0f;  // the duck does not end by itself
    test::StepFrames(*engine, 60);
    EXPECT_EQ(follower->phase, 1);
    EXPECT_NEAR(Local().y, body->transform().position().y + 4.0f, 0.1f);
    EXPECT_NEAR(follower->transform().localEulerAngles().x, 5.0f, 0.2f);
    body->overheadState = 0;
    EXPECT_TRUE(StepUntil([&] { return follower->phase == 2; }, 1.0f));
    EXPECT_TRUE(StepUntil([&] { return follower->phase == 0; }, 1.1f));
    EXPECT_NEAR(follower->transform().localEulerAngles().x, VehicleFollower::kRecoverPitch, 1.0f);
}

TEST_F(VehicleFollowerTest, OnDeviceClassOneItNeitherDipsNorCollides) {
    director->deviceClass = 1;
    AddFollower();
    EXPECT_FALSE(collider->enabled());
    body->overheadState = 1;
    body->ducking = true;
    body->duckEndTime = Now() + 100.0f;
    test::StepFrames(*engine, 10);
    EXPECT_EQ(follower->phase, 0);
}

TEST_F(VehicleFollowerTest, AShakeLastsAFifthOfASecondAndComesBackToTheBase) {
    AddFollower();
    test::StepFrames(*engine, 120);
    follower->routineRequest = true;
    engine->Step(test::kFrame);
    EXPECT_FALSE(follower->routineRequest);
    EXPECT_TRUE(follower->shaking);
    const float start = Now();
    EXPECT_TRUE(StepUntil([&] { return !follower->shaking; }, 0.5f));
    EXPECT_NEAR(Now() - start, 0.2f, 0.02f);
    engine->Step(test::kFrame);
    EXPECT_EQ(Local(), follower->basePosition);
}

TEST_F(VehicleFollowerTest, ADashAttackShakesIt) {
    AddFollower();
    body->StartCoroutine(body->StartDashAttack());
    EXPECT_TRUE(follower->shaking);
}

}  // namespace
}  // namespace sb
