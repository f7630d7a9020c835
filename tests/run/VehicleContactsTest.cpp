#include <gtest/gtest.h>

#include "VehicleRig.h"
#include "platform/core/Handle.h"
#include "platform/core/Scene.h"
#include "platform/render/MeshRenderer.h"
#include "shared/Identifiers.h"
#include "world/PowerUpCarrier.h"
#include "world/RunDirector.h"

namespace sb {
namespace {

using test::kFrame;

class VehicleContactsTest : public test::VehicleRig {};

TEST_F(VehicleContactsTest, CoinObjectGivesCoinsMeterBonusAndIsRemoved) {
    Collider& coin = Thing(std::string(ids::CoinTag));
    Handle<GameObject> coinObject = &coin.gameObject();
    body->VehicleTrigger(coin);
    EXPECT_EQ(run->coins, 10);
    EXPECT_EQ(meter->meter, 10);
    EXPECT_EQ(score->bonusPoints, 50);
    EXPECT_EQ(run->coinPickups, 1);
    EXPECT_TRUE(coinObject);  // removed at the end of the frame
    engine->Step(kFrame);
    EXPECT_FALSE(coinObject);
}

TEST_F(VehicleContactsTest, PickupsCountByName) {
    struct Case {
        ids::Id name;
        int coins;
    };
    for (Case c :
         {Case{ids::PickupName1A, 1}, Case{ids::PickupName1B, 1}, Case{ids::PickupName2A, 2},
          Case{ids::PickupName2B, 2}, Case{ids::PickupName3A, 3}, Case{ids::PickupName3B, 3},
          Case{"SomeOtherName", 0}}) {
        SCOPED_TRACE(std::string(c.name));
        Build();
        run->autoPilot = true;
        run->crashed = true;
        Collider& pickup = Thing(std::string(ids::PickupTag), std::string(c.name));
        Handle<GameObject> object = &pickup.gameObject();
        body->VehicleTrigger(pickup);
        EXPECT_EQ(run->coins, c.coins);
        EXPECT_EQ(meter->meter, c.coins);
        // Every pickup counts for the power-up and the crashed counters, named or not.
        EXPECT_EQ(run->pickupsThisPowerUp, 1);
        EXPECT_EQ(run->pickupsWhileCrashed, 1);
        engine->Step(kFrame);
        EXPECT_FALSE(object);
    }
}

TEST_F(VehicleContactsTest, ObstacleTagsGiveTheirCrashKind) {
    struct Case {
        ids::Id tag;
        bool ducking;
        bool airborne;
        int kind;  // 0: no crash
    };
    const Case cases[] = {
        {ids::LowOverheadTag, false, false, 1}, {ids::LowOverheadTag, false, true, 4},
        {ids::LowOverheadTag, true, false, 0},  {ids::DuckObstacleTag, false, false, 1},
        {ids::DuckObstacleTag, true, false, 0}, {ids::ObstacleTagA, false, false, 3},
        {ids::ObstacleTagB, false, false, 2},   {ids::ObstacleTagC, false, false, 2},
        {ids::KnockdownTag, false, false, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + (c.ducking ? " ducking" : "") +
                     (c.airborne ? " airborne" : ""));
        Build();
        body->ducking = c.ducking;
        run->ducking = c.ducking;
        body->airborne = c.airborne;
        body->VehicleTrigger(Thing(std::string(c.tag)));
        EXPECT_EQ(run->crashKind, c.kind);
    }
}

TEST_F(VehicleContactsTest, LowOverheadShadesAndItsExitFadesBack) {
    Collider& beam = Thing(std::string(ids::LowOverheadTag));
    body->ducking = run->ducking = true;
    body->VehicleTrigger(beam);
    EXPECT_EQ(body->overheadState, 1);
    body->ClearContactFlags(beam);
    EXPECT_EQ(body->overheadState, 2);
    EXPECT_FLOAT_EQ(body->overheadExitTime, Now());
    test::StepFrames(*engine, 40);  // more than 0.5 s
    EXPECT_EQ(body->overheadState, 0);
}

TEST_F(VehicleContactsTest, KnockdownHappensOnceAndMarksTheVehicleAirborne) {
    body->VehicleTrigger(Thing(std::string(ids::KnockdownTag)));
    EXPECT_TRUE(body->knockedDown);
    EXPECT_TRUE(body->airborne);
    EXPECT_EQ(run->crashKind, 5);
    run->crashKind = 0;
    body->VehicleTrigger(Thing(std::string(ids::KnockdownTag)));
    EXPECT_EQ(run->crashKind, 0);
}

// The bounce of 16 only on the ground, with skipKnockdown clear and without invulnerability; the
// crash kind in every case (the crash routine decides what an invulnerable vehicle does).
TEST_F(VehicleContactsTest, ObstacleBBouncesOnlyWhenAllowed) {
    struct Case {
        bool skipKnockdown;
        bool invulnerable;
        bool airborne;
        bool bounces;
    };
    for (Case c : {Case{false, false, false, true}, Case{true, false, false, false},
                   Case{false, true, false, false}, Case{false, false, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.skipKnockdown << c.invulnerable << c.airborne);
        Build();
        run->skipKnockdown = c.skipKnockdown;
        run->invulnerable = c.invulnerable;
        body->airborne = c.airborne;
        Body().setVelocity(Vector3(0.0f, 0.0f, 0.0f));
        body->VehicleTrigger(Thing(std::string(ids::ObstacleTagB)));
        EXPECT_EQ(run->crashKind, 2);
        EXPECT_EQ(Body().velocity().y == VehicleBody::kBounceSpeed, c.bounces);
    }
}

TEST_F(VehicleContactsTest, DashBreakableAttacksOnceThenCrashesWithinFiveSeconds) {
    body->VehicleTrigger(Thing(std::string(ids::DashBreakableTag)));
    EXPECT_EQ(run->crashKind, 0);
    EXPECT_FLOAT_EQ(body->dashCooldownEnd, Now() + 5.0f);
    body->VehicleTrigger(Thing(std::string(ids::DashBreakableTag)));
    EXPECT_EQ(run->crashKind, 3);
}

TEST_F(VehicleContactsTest, ShieldCarrierMakesInvulnerableUntilItsWholeSecondEnd) {
    RunDirector* director = engine->scene().Find("DirectorObject")->GetComponent<RunDirector>();
    director->shieldLevel = 2;
    Collider& carrier = Thing(std::string(ids::PowerUpCarrierChild));
    carrier.gameObject().AddComponent<PowerUpCarrier>()->powerUpType = 2;
    const float now = Now();
    body->VehicleTrigger(carrier);
    EXPECT_EQ(run->pickedPowerUpType, 0);  // logged and cleared at once
    EXPECT_EQ(run->powerUpPickups, 1);
    EXPECT_EQ(run->shieldPickups, 1);
    EXPECT_EQ(body->shieldEndTime, static_cast<int>(now + 20.0f));
    EXPECT_TRUE(run->invulnerable);
    EXPECT_TRUE(director->powerUpActive);

    // An obstacle under the shield still leaves its crash kind behind.
    body->VehicleTrigger(Thing(std::string(ids::ObstacleTagA)));
    EXPECT_EQ(run->crashKind, 3);

    // The look ends in the first frame after the whole-second end time.
    ASSERT_TRUE(StepUntil([&] { return !run->invulnerable; }, 25.0f));
    EXPECT_GT(Now(), static_cast<float>(body->shieldEndTime));
    EXPECT_LT(Now() - static_cast<float>(body->shieldEndTime), 2.0f * static_cast<float>(kFrame));
    EXPECT_EQ(body->shieldLookOn, 0);
    EXPECT_FALSE(director->powerUpActive);
}

TEST_F(VehicleContactsTest, PieceAxisFollowsTheTriggerYaw) {
    struct Case {
        float yaw;
        int axis;
    };
    for (Case c : {Case{80.0f, 2}, Case{80.01f, 1}, Case{90.0f, 1}, Case{100.0f, 2},
                   Case{260.0f, 2}, Case{270.0f, 1}, Case{280.0f, 2}, Case{0.0f, 2}}) {
        SCOPED_TRACE(c.yaw);
        Collider& piece = Thing(std::string(ids::RightTurnPieceTag));
        piece.transform().setEulerAngles(Vector3(0.0f, c.yaw, 0.0f));
        piece.transform().setPosition(Vector3(12.0f, 50.0f, -3.0f));
        body->VehicleTrigger(piece);
        EXPECT_EQ(body->pieceAxis, c.axis);
        EXPECT_EQ(body->pieceCentre, Vector3(12.0f, 50.0f, -3.0f));
    }
}

TEST_F(VehicleContactsTest, PieceFlagsSetOnEnterAndClearOnExit) {
    Collider& junction = Thing(std::string(ids::JunctionPieceTag));
    Collider& left = Thing(std::string(ids::LeftTurnPieceTag));
    body->VehicleTrigger(junction);
    body->VehicleTrigger(left);
    EXPECT_TRUE(body->onJunctionPiece);
    EXPECT_TRUE(body->onLeftTurnPiece);
    EXPECT_TRUE(body->onTurnPiece);
    // Not counted: leaving one piece clears onTurnPiece while still inside the other.
    body->ClearContactFlags(junction);
    EXPECT_FALSE(body->onJunctionPiece);
    EXPECT_TRUE(body->onLeftTurnPiece);
    EXPECT_FALSE(body->onTurnPiece);
}

// Real contacts: the vehicle drives through a coin and a zone; a trigger carried by a child of
// the vehicle root (as the pickup magnet's range is) sends its contacts to that child only.
TEST_F(VehicleContactsTest, DrivingThroughTriggersDeliversTheirContacts) {
    test::AddSceneText(*engine, R"({"objects": [
      {"prefab": "CoinObject", "position": [8, -1.9, 0]},
      {"prefab": "ZoneVolume", "position": [30, -2.5, 0], "euler": [0, 90, 0]},
      {"prefab": "PickupName2A", "position": [60, -1.9, 6]}
    ]})");
    GameObject& range = engine->scene().CreateObject("MagnetRange", &body->transform());
    range.transform().setLocalPosition(Vector3::zero());
    auto* rangeCollider = range.AddComponent<BoxCollider>();
    rangeCollider->setIsTrigger(true);
    rangeCollider->setSize(Vector3(20.0f, 4.0f, 20.0f));

    run->speed = 30.0f;
    ASSERT_TRUE(StepUntil([&] { return body->insideZone; }, 2.0f));
    EXPECT_EQ(run->coins, 10);
    EXPECT_EQ(run->coinPickups, 1);
    ASSERT_TRUE(StepUntil([&] { return !body->insideZone; }, 2.0f));
    // The pickup beside the road met the magnet's range, never the vehicle body.
    test::StepFrames(*engine, 60);
    EXPECT_EQ(run->coins, 10);
}

// The blink is hosted on the vehicle body: it runs its ten states and leaves the renderer off
// even when the object that started it is gone; within 3 s of the level load it does nothing.
TEST_F(VehicleContactsTest, HitBlinkSwitchesTenTimesAndEndsOff) {
    GameObject& target = engine->scene().CreateObject("BlinkTarget");
    auto* renderer = target.AddComponent<MeshRenderer>();
    renderer->setEnabled(false);
    body->hitBlinkTarget = &target.transform();

    body->StartCoroutine(body->StartHitBlink());  // 20 frames after the load: too early
    EXPECT_FALSE(renderer->enabled());

    test::StepFrames(*engine, 180);
    body->StartCoroutine(body->StartHitBlink());
    int switches = 1;
    bool last = renderer->enabled();
    EXPECT_TRUE(last);
    for (int frame = 0; frame < 90; ++frame) {
        engine->Step(kFrame);
        if (renderer->enabled() != last) {
            last = renderer->enabled();
            ++switches;
        }
    }
    EXPECT_EQ(switches, 10);
    EXPECT_FALSE(renderer->enabled());
}

// Contacts, turns and jumps in the frames before the set-up has linked the sound boards and the
// streak display play no cue and change the run as usual.
TEST(VehicleEarlyContactsTest, BeforeTheBoardsAreLinkedCuesAreSkipped) {
    auto engine = test::MakeEngine();
    test::AddSceneText(*engine, test::kVehicleRigScene);
    engine->Step(kFrame);  // the set-up has linked the player only
    auto* run = engine->scene().Find("PlayerObject")->GetComponent<PlayerRunController>();
    auto* body = engine->scene().Find("PlayerChildName")->GetComponent<VehicleBody>();
    ASSERT_TRUE(body->player);
    ASSERT_FALSE(body->soundBoard);
    ASSERT_FALSE(body->pickupSoundBoard);

    GameObject& pickup = engine->scene().CreateObject(std::string(ids::PickupName2A));
    pickup.tag = std::string(ids::PickupTag);
    body->VehicleTrigger(*pickup.AddComponent<BoxCollider>());
    GameObject& carrier = engine->scene().CreateObject("Carrier");
    carrier.tag = std::string(ids::PowerUpCarrierChild);
    carrier.AddComponent<PowerUpCarrier>()->powerUpType = 2;
    body->VehicleTrigger(*carrier.AddComponent<BoxCollider>());
    GameObject& junction = engine->scene().CreateObject("Junction");
    junction.tag = std::string(ids::JunctionPieceTag);
    body->VehicleTrigger(*junction.AddComponent<BoxCollider>());
    run->moveCommand = 3;
    engine->Step(kFrame);
    body->Jump();

    EXPECT_EQ(run->coins, 2);
    EXPECT_EQ(run->shieldPickups, 1);
    EXPECT_FALSE(run->turnReady);
    EXPECT_EQ(run->jumps, 1);
}

}  // namespace
}  // namespace sb
