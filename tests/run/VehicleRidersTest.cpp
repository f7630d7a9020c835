// The rider group: looks and mirrors by draw, the ride height, the drop-back and hiding, the
// zone follow and the landing after a launch.
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/MeshRenderer.h"
#include "run/VehicleBody.h"
#include "run/VehicleRiders.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

using test::kFrame;

struct RiderGroup {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    ScriptedRandom* script = nullptr;
    VehicleBody* body = nullptr;
    VehicleRiders* riders = nullptr;
    Transform* vehicle = nullptr;
    Transform* figures[3] = {};
    MeshRenderer* props[3] = {};
    MeshRenderer* parts[3] = {};

    RiderGroup() {
        auto scripted = std::make_unique<ScriptedRandom>();
        script = scripted.get();
        engine->random().SetSource(std::move(scripted));
        Scene& scene = engine->scene();
        GameObject& player = scene.CreateObject(std::string(ids::PlayerObject));
        GameObject& vehicleObject = scene.CreateObject("PlayerChildName", &player.transform());
        vehicle = &vehicleObject.transform();
        // Its own start (the model set-up) is not needed: the riders read two fields.
        body = vehicleObject.AddComponent<VehicleBody>();
        body->setEnabled(false);
        GameObject& group = scene.CreateObject("RiderGroup", &player.transform());
        auto* rigidbody = group.AddComponent<Rigidbody>();
        rigidbody->setUseGravity(false);
        group.AddComponent<BoxCollider>()->setEnabled(false);
        riders = group.AddComponent<VehicleRiders>();
        riders->vehicleBodyTransform = vehicle;
        Handle<Transform>* riderFields[] = {&riders->riderA, &riders->riderB, &riders->riderC};
        Handle<Renderer>* propFields[] = {&riders->riderPropA, &riders->riderPropB,
                                          &riders->riderPropC};
        for (int i = 0; i < 3; ++i) {
            GameObject& figure = scene.CreateObject("Rider", &group.transform());
            auto* animation = figure.AddComponent<Animation>();
            animation->setClip(
                std::make_shared<AnimationClip>(std::string(ids::RiderClip), 1.0f, WrapMode::Loop));
            animation->AddClip(std::make_shared<AnimationClip>(
                std::string(ids::PreviewCrossFadeClip), 1.0f, WrapMode::Loop));
            parts[i] = scene.CreateObject(std::string(ids::RiderPartChild), &figure.transform())
                           .AddComponent<MeshRenderer>();
            props[i] = scene.CreateObject("Prop", &figure.transform()).AddComponent<MeshRenderer>();
            figures[i] = &figure.transform();
            *riderFields[i] = figures[i];
            *propFields[i] = props[i];
        }
    }
    Animation& AnimationOf(int i) const {
        return *figures[i]->gameObject().GetComponent<Animation>();
    }
    void RunFor(float seconds) {
        const float end = engine->time().time() + seconds;
        while (engine->time().time() < end)
            engine->Step(kFrame);
    }
};

TEST(VehicleRidersTest, EachRiderTakesItsLookAndMirrorByDraw) {
    struct Case {
        int lookDraw, mirrorDraw;
        bool secondLook, mirrored;
    };
    const Case cases[3] = {{6, 1, true, false}, {5, 9, false, true}, {9, 6, true, true}};
    RiderGroup g;
    for (const Case& c : cases) {
        g.script->QueueInt(c.lookDraw);
        if (c.secondLook)
            g.script->QueueFloat(0.25f);
        else
            g.script->QueueFloat(0.5f);
        g.script->QueueInt(c.mirrorDraw);
    }
    g.engine->Step(kFrame);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const Case& c = cases[i];
        Animation& animation = g.AnimationOf(i);
        EXPECT_EQ(g.props[i]->enabled(), !c.secondLook);
        const std::string_view playing = c.secondLook ? ids::PreviewCrossFadeClip : ids::RiderClip;
        EXPECT_TRUE(animation.IsPlaying(playing));
        // The start time, advanced by the first frame.
        EXPECT_NEAR(animation.State(playing)->time(), (c.secondLook ? 0.25f : 0.5f) + kFrame,
                    1e-4f);
        EXPECT_EQ(g.figures[i]->localScale().x, c.mirrored ? -1.0f : 1.0f);
    }
}

TEST(VehicleRidersTest, RidesAboveTheLandingHeightThenDropsBackAndHides) {
    RiderGroup g;
    g.vehicle->setLocalPosition({0.0f, -1.971f, 2.0f});
    g.engine->Step(kFrame);
    Transform& group = g.riders->transform();
    EXPECT_NEAR(group.position().y, 3.6f - 1.971f, 1e-4f);
    EXPECT_NEAR(group.localPosition().z, 0.6f, 1e-5f);
    g.body->groundHeight = 2.0f;
    g.RunFor(1.0f);
    EXPECT_NEAR(group.position().y, 5.6f, 1e-4f);
    EXPECT_EQ(g.riders->followMode, 0);
    EXPECT_FLOAT_EQ(group.localPosition().x, 0.0f);

    g.RunFor(1.7f);  // 2.7 s: dropping back
    EXPECT_EQ(g.riders->followMode, 2);
    g.RunFor(1.0f);
    EXPECT_LT(group.localPosition().x, -2.0f);
    EXPECT_TRUE(g.riders->ridersActive);
    g.RunFor(1.05f);  // 4.75 s: hidden
    EXPECT_FALSE(g.riders->ridersActive);
    EXPECT_EQ(g.riders->followMode, 0);
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(g.parts[i]->enabled());
        EXPECT_FALSE(g.AnimationOf(i).enabled());
    }
    // Nothing moves the group any more.
    const Vector3 before = group.localPosition();
    g.body->insideZone = true;
    g.vehicle->setLocalPosition({0.0f, -1.971f, -3.0f});
    g.RunFor(0.5f);
    EXPECT_EQ(group.localPosition(), before);
}

TEST(VehicleRidersTest, TheZoneMovesTheGroupOnlyWithFollowZone) {
    for (bool followZone : {false, true}) {
        SCOPED_TRACE(followZone);
        RiderGroup g;
        g.riders->followZone = followZone;
        g.body->insideZone = true;
        g.RunFor(1.0f);
        const float x = g.riders->transform().localPosition().x;
        if (followZone)
            EXPECT_LT(x, -3.0f);
        else
            EXPECT_FLOAT_EQ(x, 0.0f);
    }
}

TEST(VehicleRidersTest, ALaunchFliesUnderGravityAndLandsAtTheRideHeight) {
    RiderGroup g;
    g.engine->Step(kFrame);
    auto* body = g.riders->GetComponent<Rigidbody>();
    auto* collider = g.riders->GetComponent<Collider>();
    g.riders->StartCoroutine(g.riders->LaunchRiders());
    g.RunFor(0.15f);
    EXPECT_TRUE(g.riders->launched);
    EXPECT_TRUE(body->useGravity());
    EXPECT_TRUE(collider->enabled());
    float peak = 0.0f;
    while (g.riders->launched && g.engine->time().time() < 3.0f) {
        g.engine->Step(kFrame);
        peak = std::max(peak, g.riders->transform().position().y);
    }
    EXPECT_GT(peak, 3.6f - 1.971f + 3.0f);
    EXPECT_FALSE(g.riders->launched);
    EXPECT_FALSE(body->useGravity());
    EXPECT_FALSE(collider->enabled());
    EXPECT_FLOAT_EQ(body->velocity().y, 0.0f);
    g.engine->Step(kFrame);
    EXPECT_NEAR(g.riders->transform().position().y, 3.6f - 1.971f, 1e-4f);
}

}  // namespace
}  // namespace sb
