#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "VehicleRig.h"
#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Scene.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

using test::kFrame;

class JumpDuckTest : public test::VehicleRig {
protected:
    AudioSource& Engine(const char* name) {
        return *engine->scene().Find(name)->GetComponent<AudioSource>();
    }
    // Writes a move command and steps one frame (Tick reads it in that frame).
    void Command(int command) {
        run->moveCommand = command;
        engine->Step(kFrame);
    }
};

TEST_F(JumpDuckTest, JumpRisesAndLandsWellAfterTheGate) {
    ASSERT_FALSE(body->airborne);
    const float ground = Height();
    Command(1);
    EXPECT_EQ(run->jumps, 1);
    EXPECT_TRUE(body->airborne);
    EXPECT_EQ(run->moveCommand, 0);
    EXPECT_TRUE(Engine("EngineA").mute());
    EXPECT_TRUE(Engine("EngineB").mute());
    const float jumpTime = body->bounceTime;

    float top = ground;
    ASSERT_TRUE(StepUntil(
        [&] {
            top = std::max(top, Height());
            return !body->airborne;
        },
        2.0f));
    // Gravity and the jump speed: about 0.78 s in the air, 4.6 units up.
    EXPECT_GT(Now() - jumpTime, 0.6f);
    EXPECT_LT(Now() - jumpTime, 1.0f);
    EXPECT_GT(top - ground, 4.0f);
    EXPECT_EQ(body->bounceState, 2);
    EXPECT_FALSE(Engine("EngineA").mute());
    EXPECT_NEAR(body->groundHeight, ground, 0.5f);  // taken at the touch, inside the road a little
}

// A second command 0.3 s after the jump is dropped; one 0.5 s after it waits for the landing.
// A duck given late in the air cancels a queued jump and ducks after the landing.
TEST_F(JumpDuckTest, CommandsInTheAirAreDroppedOrQueued) {
    struct Case {
        float after;
        int command;
        int jumps;     // after the landing
        bool ducking;  // after the landing
    };
    for (Case c : {Case{0.3f, 1, 1, false}, Case{0.5f, 1, 2, false}, Case{0.3f, 4, 1, false},
                   Case{0.5f, 4, 1, true}}) {
        SCOPED_TRACE(testing::Message() << c.command << " after " << c.after);
        Build();
        Command(1);
        test::StepFrames(*engine, static_cast<int>(c.after * 60.0f) - 1);
        Command(c.command);
        EXPECT_EQ(run->moveCommand, 0);
        EXPECT_EQ(body->jumpQueued, c.command == 1 && c.after > 0.4f);
        EXPECT_EQ(body->duckQueued, c.command == 4 && c.after > 0.4f);
        ASSERT_TRUE(StepUntil([&] { return !body->airborne; }, 2.0f));
        engine->Step(kFrame);
        EXPECT_EQ(run->jumps, c.jumps);
        EXPECT_EQ(body->ducking, c.ducking);
        EXPECT_EQ(run->ducking, c.ducking);
    }
}

TEST_F(JumpDuckTest, DuckQueuedAfterAJumpCancelsIt) {
    Command(1);
    test::StepFrames(*engine, 29);
    Command(1);
    ASSERT_TRUE(body->jumpQueued);
    Command(4);
    EXPECT_FALSE(body->jumpQueued);
    EXPECT_TRUE(body->duckQueued);
}

TEST_F(JumpDuckTest, DuckLastsASecondAndSwapsTheEngineSounds) {
    Command(4);
    EXPECT_TRUE(body->ducking);
    EXPECT_TRUE(run->ducking);
    EXPECT_TRUE(Engine("EngineA").mute());
    EXPECT_FALSE(Engine("EngineB").mute());
    Animation* animation = body->model->gameObject().GetComponent<Animation>();
    EXPECT_TRUE(animation->IsPlaying(ids::SwitchedAudioObjectB));
    ASSERT_TRUE(StepUntil([&] { return !body->ducking; }, 1.5f));
    EXPECT_NEAR(Now() - (body->duckEndTime - 1.0f), 1.0f, 2.0f * static_cast<float>(kFrame));
    EXPECT_FALSE(Engine("EngineA").mute());
    EXPECT_TRUE(Engine("EngineB").mute());
}

TEST_F(JumpDuckTest, JumpEndsADuckAtOnce) {
    Command(4);
    Command(1);
    EXPECT_FALSE(body->ducking);
    EXPECT_FALSE(run->ducking);
    EXPECT_TRUE(Engine("EngineA").mute());
    EXPECT_TRUE(Engine("EngineB").mute());
}

TEST_F(JumpDuckTest, WhileCrashedJumpsAreConsumedAndDucksWait) {
    run->crashed = true;
    Command(1);
    EXPECT_EQ(run->moveCommand, 0);
    EXPECT_EQ(run->jumps, 0);
    Command(4);
    EXPECT_EQ(run->moveCommand, 4);
    EXPECT_FALSE(body->ducking);
}

TEST_F(JumpDuckTest, FallBelowSevenFlagsOnceAndCrashes) {
    // Off the road's end, far from any surface.
    run->transform().setPosition(Vector3(1000.0f, 0.0f, 0.0f));
    ASSERT_TRUE(StepUntil([&] { return run->fellOff; }, 3.0f));
    EXPECT_LT(Height(), VehicleBody::kFallHeight);
    EXPECT_GT(Height(), VehicleBody::kFallHeight - 1.0f);
    ASSERT_TRUE(body->fallEffect);
    EXPECT_EQ(body->fallEffect->parent(), &run->transform());
    const Transform* effect = body->fallEffect.get();
    // The fall crashes the vehicle at once, without a crash kind: no crash motion.
    EXPECT_TRUE(run->crashed);
    EXPECT_EQ(run->crashMotion, 0);

    test::StepFrames(*engine, 30);
    EXPECT_EQ(body->fallEffect.get(), effect);  // one fall effect
}

TEST_F(JumpDuckTest, EngineSoundAndDriveClipsFollowTheSpeed) {
    struct Case {
        float speed;
        float pitch;
        float clipSpeed;
    };
    Animation* animation = body->model->gameObject().GetComponent<Animation>();
    for (Case c : {Case{20.0f, 1.0f, 1.2f}, Case{37.0f, 1.1f, 1.25f}, Case{47.0f, 1.2f, 1.3f},
                   Case{60.0f, 1.2f, 1.3f}}) {
        SCOPED_TRACE(c.speed);
        run->speed = c.speed;
        body->UpdateEngineSound();
        EXPECT_NEAR(Engine("EngineA").pitch(), c.pitch, 1e-5f);
        EXPECT_NEAR(animation->State(ids::PreviewCrossFadeClip)->speed(), c.clipSpeed, 1e-5f);
        EXPECT_NEAR(animation->State(ids::PreviewBlendClip)->speed(), c.clipSpeed, 1e-5f);
        EXPECT_TRUE(animation->IsPlaying(ids::PreviewCrossFadeClip));
    }
    // Nothing while crashed.
    run->crashed = true;
    run->speed = 20.0f;
    body->UpdateEngineSound();
    EXPECT_NEAR(Engine("EngineA").pitch(), 1.2f, 1e-5f);
}

}  // namespace
}  // namespace sb
