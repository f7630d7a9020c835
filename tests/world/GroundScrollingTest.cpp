// The ground scroller's and ground follower's material properties and the follower's pose.
#include <gtest/gtest.h>

#include "FixedMotion.h"
#include "TestEngine.h"
#include "frontend/SceneMotion.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "shared/Identifiers.h"
#include "world/GroundFollower.h"
#include "world/GroundScroller.h"
#include "world/MotionFactorSource.h"

namespace sb {

SB_REGISTER_COMPONENT(FixedMotion) {
    t.Field("factor", &FixedMotion::factor);
}

namespace {

using test::kFrame;

// The scroll lives in x and y, which are compared within 1e-4 because they are built from float
// time. z and w must be exactly 0, so a value written to the wrong half of the vector fails.
void ExpectVector(const Vector4& v, float x, float y) {
    EXPECT_NEAR(v.x, x, 1e-4f);
    EXPECT_NEAR(v.y, y, 1e-4f);
    EXPECT_EQ(v.z, 0.0f);
    EXPECT_EQ(v.w, 0.0f);
}

// Holds an engine with an optional camera and a ground object; each test adds the scroller or
// follower itself before the first step. The raw pointers lead into the scene that engine owns, so
// they are valid only while this struct lives.
struct GroundScene {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    GameObject* camera = nullptr;
    GameObject* ground = nullptr;
    MeshRenderer* renderer = nullptr;

    explicit GroundScene(bool withCamera = true) {
        if (withCamera) {
            // The object has the name ids::MainCameraObject and a position but no camera
            // component, so the name and the transform are all the tests offer the ground
            // components.
            camera = &engine->scene().CreateObject(std::string(ids::MainCameraObject));
            camera->transform().setPosition({10.0f, 5.0f, 100.0f});
        }
        ground = &engine->scene().CreateObject("Ground");
        ground->transform().setPosition({1.0f, -4.0f, 2.0f});
        ground->transform().setEulerAngles({0.0f, 30.0f, 0.0f});
        renderer = ground->AddComponent<MeshRenderer>();
        // Starts disabled so that the scroller test can see the component switch the renderer on.
        renderer->setEnabled(false);
    }
    Material& Mat() const { return *renderer->material(); }
};

TEST(GroundScrollingTest, TheScrollerShiftsWithTheCameraAndTime) {
    GroundScene s;
    s.ground->AddComponent<GroundScroller>();
    s.engine->Step(kFrame);
    EXPECT_TRUE(s.renderer->enabled());
    const float t = s.engine->time().time();
    const Vector2 offset = s.Mat().GetTextureOffset(ids::TexturePropertyC);
    EXPECT_NEAR(offset.x, 1.82f, 1e-4f);
    EXPECT_NEAR(offset.y, -0.182f, 1e-5f);
    // Both vectors are game time multiplied by fixed rates, A and B running in opposite
    // directions. The camera shows up only in the texture offset, whose y is minus a tenth of its
    // x.
    ExpectVector(s.Mat().GetVector(ids::VectorPropertyA), t * 0.08f, t * 0.03f);
    ExpectVector(s.Mat().GetVector(ids::VectorPropertyB), -t * 0.1f, -t * 0.01f);
    EXPECT_EQ(s.ground->transform().position(), Vector3(1.0f, -4.0f, 2.0f));
}

TEST(GroundScrollingTest, TheFollowerTakesTheCamerasXAndZAndKeepsItsHeight) {
    for (bool plain : {false, true}) {
        SCOPED_TRACE(plain);
        GroundScene s;
        auto* follower = s.ground->AddComponent<GroundFollower>();
        follower->plainMode = plain;
        test::StepFrames(*s.engine, 30);
        const Transform& t = s.ground->transform();
        EXPECT_NEAR(t.position().x, 10.0f, 1e-4f);
        EXPECT_NEAR(t.position().y, -4.0f, 1e-4f);
        EXPECT_NEAR(t.position().z, 100.0f, 1e-4f);
        // The ground began at yaw 30, so the 90 comes from the follower.
        EXPECT_NEAR(t.eulerAngles().y, 90.0f, 1e-3f);
        EXPECT_NEAR(follower->uvOffset.x, 13.35f, 1e-3f);
        EXPECT_NEAR(follower->uvOffset.y, 1.335f, 1e-4f);
        const float tau = s.engine->time().time();
        if (plain) {
            EXPECT_EQ(s.Mat().GetTextureOffset(ids::TexturePropertyC), Vector2(0.0f, 0.0f));
            // In plain mode both vectors hold uvOffset with y negated, 1.335 becoming -1.335, with
            // no time added, and the texture offset stays at zero.
            ExpectVector(s.Mat().GetVector(ids::VectorPropertyA), 13.35f, -1.335f);
            ExpectVector(s.Mat().GetVector(ids::VectorPropertyB), 13.35f, -1.335f);
        } else {
            const Vector2 offset = s.Mat().GetTextureOffset(ids::TexturePropertyC);
            EXPECT_NEAR(offset.x, 5.5f, 1e-4f);
            EXPECT_NEAR(offset.y, -0.55f, 1e-4f);
            // Outside plain mode the scroller's time drift is added to uvOffset: after 30 frames
            // tau is about 0.5 s, so A.x is about 13.35 + 0.04 = 13.39.
            ExpectVector(s.Mat().GetVector(ids::VectorPropertyA), 13.35f + tau * 0.08f,
                         -1.335f + tau * 0.03f);
            ExpectVector(s.Mat().GetVector(ids::VectorPropertyB), 13.35f - tau * 0.1f,
                         -1.335f - tau * 0.01f);
        }
    }
}

TEST(GroundScrollingTest, AMotionDrivenFollowerPacesItsScrollAndClipByTheFactor) {
    // The expected values lie on two straight lines in the clamped factor f: pace is 0.15 + 0.85 f
    // and clip speed 0.15 + 1.15 f. For f = 0.5 that gives 0.575 and 0.725. A factor of 1.2 counts
    // as 1 and gives 1.0 and 1.3, and at 0 both still creep on at 0.15.
    struct Case {
        bool withSource;
        float factor;
        float pace;  // scroll time per second of game time
        float clipSpeed;
    };
    // Without SceneMotionObject the factor reads 0; above 1 it is clamped.
    for (const Case c : {Case{true, 1.2f, 1.0f, 1.3f}, Case{true, 0.5f, 0.575f, 0.725f},
                         Case{false, 0.0f, 0.15f, 0.15f}}) {
        SCOPED_TRACE(c.factor);
        GroundScene s;
        if (c.withSource) {
            s.engine->scene()
                .CreateObject(std::string(ids::SceneMotionObject))
                .AddComponent<FixedMotion>()
                ->factor = c.factor;
        }
        auto* animation = s.ground->AddComponent<Animation>();
        animation->setClip(
            std::make_shared<AnimationClip>(std::string(ids::GroundClip), 2.0f, WrapMode::Loop));
        auto* follower = s.ground->AddComponent<GroundFollower>();
        // Set before the first step so that all 60 frames count at the pace: at factor 0.5, one
        // second of game time adds 0.575 to motionTime.
        follower->motionDriven = true;
        test::StepFrames(*s.engine, 60);
        EXPECT_NEAR(follower->motionTime, 60 * kFrame * c.pace, 1e-4f);
        EXPECT_NEAR(animation->State(ids::GroundClip)->speed(), c.clipSpeed, 1e-5f);
        // When motion driven, motionTime takes the place of game time in the drift, so a slower
        // factor slows the scroll without making it jump.
        const float tau = follower->motionTime;
        ExpectVector(s.Mat().GetVector(ids::VectorPropertyA), 13.35f + tau * 0.08f,
                     -1.335f + tau * 0.03f);
    }
}

TEST(GroundScrollingTest, TheMenusSceneMotionIsTheSourceOfTheFactor) {
    auto engine = test::MakeEngine();
    EXPECT_EQ(MotionFactorSource::FindInScene(engine->scene()), nullptr);
    auto* motion = engine->scene()
                       .CreateObject(std::string(ids::SceneMotionObject))
                       .AddComponent<SceneMotion>();
    motion->motionFactor = 0.7f;
    const MotionFactorSource* source = MotionFactorSource::FindInScene(engine->scene());
    EXPECT_EQ(source, motion);
    EXPECT_FLOAT_EQ(MotionFactorSource::FactorOf(source), 0.7f);
}

TEST(GroundScrollingTest, WithoutTheCameraBothSkipTheirFrames) {
    GroundScene s(false);
    s.ground->AddComponent<GroundScroller>();
    auto* follower = s.ground->AddComponent<GroundFollower>();
    test::StepFrames(*s.engine, 5);
    // With no camera to read, position, offset and vector still hold their initial values after
    // five frames.
    EXPECT_EQ(s.ground->transform().position(), Vector3(1.0f, -4.0f, 2.0f));
    EXPECT_EQ(follower->uvOffset, Vector2(0.0f, 0.0f));
    EXPECT_EQ(s.Mat().GetVector(ids::VectorPropertyA), Vector4{});
}

}  // namespace
}  // namespace sb
