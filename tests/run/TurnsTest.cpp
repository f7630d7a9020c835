/*
 * Checks how the run controller makes a turn out of a pending command and the piece the vehicle is
 * in, and how speed, milestones and the high-speed sound follow its state. A turn test sets
 * moveCommand (1 jump, 2 left, 3 right, 4 duck), reports a piece through VehicleTrigger and steps
 * a frame; the turn then shows in turnReady, turnTime and the yaw before and after. Command and
 * piece may come in either order, because an early swipe is kept for a short while.
 */
#include <gtest/gtest.h>

#include <memory>

#include "VehicleRig.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/prefs/Prefs.h"
#include "run/StreakBonusDisplay.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

using test::kFrame;

// The rig stands still (speed 0); turn pieces are entered by the contact message itself.
class TurnsTest : public test::VehicleRig {
protected:
    Collider& Piece(ids::Id tag) { return Thing(std::string(tag)); }
    // turnReady goes false when a turn is made, so this is asked right after the step that may
    // have made it.
    bool Turned() const { return !run->turnReady; }
};

TEST_F(TurnsTest, KeptSwipeTurnsWithinHalfASecondOnly) {
    struct Case {
        float secondsBefore;
        bool turns;
    };
    // 24 and 36 frames lie on either side of the 0.5 s limit: the piece is entered once while the
    // swipe is still kept and once after it was dropped.
    for (Case c : {Case{0.4f, true}, Case{0.6f, false}}) {
        SCOPED_TRACE(c.secondsBefore);
        // A turn leaves a cooldown behind, so the next case needs a rig of its own.
        Build();
        run->moveCommand = 2;
        test::StepFrames(*engine, static_cast<int>(c.secondsBefore * 60.0f + 0.5f));
        body->VehicleTrigger(Piece(ids::JunctionPieceTag));
        engine->Step(kFrame);
        EXPECT_EQ(Turned(), c.turns);
        EXPECT_EQ(run->moveCommand, 0);  // taken, or dropped when the wait ran out
        if (c.turns) {
            EXPECT_EQ(run->yawAfterTurn, run->yawBeforeTurn - 90);
        }
    }
}

TEST_F(TurnsTest, JumpCommandEndsTheWait) {
    run->moveCommand = 3;
    engine->Step(kFrame);
    EXPECT_TRUE(run->turnSwipeKept);
    run->moveCommand = 1;
    engine->Step(kFrame);
    EXPECT_FALSE(run->turnSwipeKept);
    EXPECT_EQ(run->jumps, 1);
    // This piece would have accepted command 3; no turn follows because the jump replaced it.
    body->VehicleTrigger(Piece(ids::RightTurnPieceTag));
    engine->Step(kFrame);
    EXPECT_FALSE(Turned());
}

// A duck (or jump) written in the frame in which a kept turn times out is not cleared with it.
TEST_F(TurnsTest, TimeoutClearsOnlyAKeptTurnCommand) {
    // Written by hand, this is a swipe kept for 1 s, past the 0.5 s limit, so the timeout falls in
    // the next frame whatever command is pending.
    run->turnSwipeKept = true;
    run->turnSwipeTime = Now() - 1.0f;
    run->moveCommand = 4;
    run->crashed = true;  // keeps the duck pending in Tick
    engine->Step(kFrame);
    EXPECT_EQ(run->moveCommand, 4);
    EXPECT_FALSE(run->turnSwipeKept);

    run->crashed = false;
    run->turnSwipeKept = true;
    run->turnSwipeTime = Now() - 1.0f;
    run->moveCommand = 2;
    engine->Step(kFrame);
    EXPECT_EQ(run->moveCommand, 0);
    EXPECT_FALSE(run->turnSwipeKept);
}

TEST_F(TurnsTest, PieceKindsAcceptTheirCommands) {
    struct Case {
        ids::Id tag;
        int command;
        bool turns;
        int yawChange;
    };
    // The junction takes both directions, the one-way pieces just their own, and a jump turns
    // nowhere. The yaw change of a refused command is not compared.
    const Case cases[] = {
        {ids::JunctionPieceTag, 2, true, -90}, {ids::JunctionPieceTag, 3, true, 90},
        {ids::LeftTurnPieceTag, 2, true, -90}, {ids::LeftTurnPieceTag, 3, false, 0},
        {ids::RightTurnPieceTag, 3, true, 90}, {ids::RightTurnPieceTag, 2, false, 0},
        {ids::JunctionPieceTag, 1, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.tag << " " << c.command);
        Build();
        body->VehicleTrigger(Piece(c.tag));
        run->moveCommand = c.command;
        engine->Step(kFrame);
        EXPECT_EQ(Turned(), c.turns);
        if (c.turns) {
            EXPECT_EQ(run->yawAfterTurn - run->yawBeforeTurn, c.yawChange);
        }
    }
}

TEST_F(TurnsTest, CooldownBlocksASecondTurnFor0Point3Seconds) {
    run->moveCommand = 2;
    body->VehicleTrigger(Piece(ids::JunctionPieceTag));
    engine->Step(kFrame);
    ASSERT_TRUE(Turned());
    const float turnTime = run->turnTime;
    // No exit from the junction is reported, so the second command waits for the cooldown alone.
    // That ends after 0.3 s, inside the 0.5 s for which a swipe is kept.
    run->moveCommand = 3;
    test::StepFrames(*engine, 12);  // 0.2 s: still cooling down, the command waits
    EXPECT_FLOAT_EQ(run->turnTime, turnTime);
    ASSERT_TRUE(StepUntil([&] { return run->turnTime != turnTime; }, 0.5f));
    EXPECT_NEAR(run->turnTime - turnTime, 0.3f, 1.5f * static_cast<float>(kFrame));
}

TEST_F(TurnsTest, AutoPilotJunctionTurnsByTheDrawAndAtMostOncePerFrame) {
    for (int draw = 0; draw < 10; ++draw) {
        SCOPED_TRACE(draw);
        Build();
        auto scripted = std::make_unique<ScriptedRandom>();
        scripted->QueueInt(draw);
        engine->random().SetSource(std::move(scripted));
        run->autoPilot = true;
        // Inside a junction and a right-only piece at once: one turn, by the draw.
        body->VehicleTrigger(Piece(ids::JunctionPieceTag));
        body->VehicleTrigger(Piece(ids::RightTurnPieceTag));
        const float speed = run->speed;
        engine->Step(kFrame);
        ASSERT_TRUE(Turned());
        // Draws 6 to 9 go left, 0 to 5 right. The right-only piece does not accept a left turn, so
        // -90 shows that the junction decided.
        EXPECT_EQ(run->yawAfterTurn - run->yawBeforeTurn, draw > 5 ? -90 : 90);
        EXPECT_FLOAT_EQ(run->speed, speed + run->speedStep);  // one speed step
    }
}

TEST_F(TurnsTest, SpeedStepsUpToFortyFive) {
    struct Case {
        float speed;
        float after;
    };
    // With a step of 2, 34 gains all of it but 36 just 1.3. The limit is tested before adding:
    // 44.9 still goes to 46.2, past 45, while 45 and 60 stay put.
    for (Case c : {Case{34.0f, 36.0f}, Case{36.0f, 37.3f}, Case{44.9f, 46.2f}, Case{45.0f, 45.0f},
                   Case{60.0f, 60.0f}}) {
        run->speedStep = 2.0f;
        run->speed = c.speed;
        run->SpeedStepUp();
        EXPECT_FLOAT_EQ(run->speed, c.after) << c.speed;
    }
}

TEST_F(TurnsTest, YawBeforeTurnIsTruncated) {
    run->transform().setEulerAngles(Vector3(0.0f, 89.7f, 0.0f));
    run->moveCommand = 2;
    body->VehicleTrigger(Piece(ids::LeftTurnPieceTag));
    engine->Step(kFrame);
    // 89.7 is cut to 89, not rounded to 90, and 89 - 90 = -1 is not wrapped to 359.
    EXPECT_EQ(run->yawBeforeTurn, 89);
    EXPECT_EQ(run->yawAfterTurn, -1);
}

TEST_F(TurnsTest, MilestonesAt250500750ThenEvery500) {
    auto* display = engine->scene()
                        .Find(std::string(ids::StreakDisplayObject))
                        ->GetComponent<StreakBonusDisplay>();
    run->streakDisplayHolder = &display->transform();
    std::vector<int> shown;
    for (float d = 0.0f; d <= 2100.0f; d += 10.0f) {
        run->distance = d;
        const int before = run->nextMilestone;
        engine->Step(kFrame);
        // nextMilestone moving on marks a milestone, and milestoneValue then holds the one just
        // shown. After 2000 the next is 2500, which the later drop to 251 must not lower.
        if (run->nextMilestone != before) shown.push_back(display->milestoneValue);
    }
    EXPECT_EQ(shown, (std::vector<int>{250, 500, 750, 1000, 1500, 2000}));
    // A distance reset does not show a milestone again.
    run->distance = 251.0f;
    engine->Step(kFrame);
    EXPECT_EQ(run->nextMilestone, 2500);
}

TEST_F(TurnsTest, HighSpeedSoundFollowsTheSpeedWhileTheSoundSettingIsOn) {
    GameObject& soundObject = engine->scene().CreateObject("HighSpeedSound");
    auto* source = soundObject.AddComponent<AudioSource>();
    source->setEnabled(false);
    run->highSpeedSound = &soundObject.transform();
    run->highSpeedSoundAllowed = true;

    engine->prefs().SetInt("SoundEnabled", 0);
    run->speed = 60.0f;
    engine->Step(kFrame);
    EXPECT_FALSE(run->highSpeedSoundOn);
    EXPECT_FALSE(source->enabled());

    engine->prefs().SetInt("SoundEnabled", 1);
    // Nothing but the setting has changed since the last step, so it has to be read again during
    // the run.
    engine->Step(kFrame);
    EXPECT_TRUE(run->highSpeedSoundOn);
    EXPECT_TRUE(source->enabled());
    EXPECT_NEAR(source->volume(), 0.048f, 1e-5f);  // 0.3 x (60 - 56) x 0.04
    run->speed = 50.0f;                            // exactly 50: neither starts nor stops
    engine->Step(kFrame);
    EXPECT_TRUE(run->highSpeedSoundOn);
    // 0.3 x (50 - 56) x 0.04 would be negative; the volume stays at 0 instead.
    EXPECT_FLOAT_EQ(source->volume(), 0.0f);
    run->speed = 49.0f;
    engine->Step(kFrame);
    EXPECT_FALSE(run->highSpeedSoundOn);
    EXPECT_FALSE(source->enabled());
}

}  // namespace
}  // namespace sb
