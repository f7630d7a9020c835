// The speed power-up, the pickup magnet, the coin bonus and the start-boost offer.
#include <gtest/gtest.h>

#include "VehicleRig.h"
#include "platform/prefs/Prefs.h"
#include "shared/PrefKeys.h"
#include "world/RunDirector.h"

namespace sb {
namespace {

using test::kFrame;

class PowerUpsTest : public test::VehicleRig {
protected:
    RunDirector& Director() {
        return *engine->scene().Find("DirectorObject")->GetComponent<RunDirector>();
    }
    void Wait(float seconds) {
        StepUntil([] { return false; }, seconds);
    }
    // A magnet prefab stand-in: an inactive template in the scene, copied by AttachMagnet.
    void GiveMagnetPrefab() {
        GameObject& prefab = engine->scene().CreateObject("MagnetTemplate");
        prefab.SetActive(false);
        run->magnetPrefab = &prefab.transform();
    }
};

// Level 1 lasts 9 s: up toward 75 for 5 s, back toward the saved speed for 4 s, then the saved
// speed at once and the director's pickup interval back.
TEST_F(PowerUpsTest, SpeedPowerUpTimelineAtLevelOne) {
    Director().speedPowerUpLevel = 1;
    Director().pickupInterval = 0.5f;
    run->speed = 30.0f;
    const float start = Now();
    run->StartCoroutine(run->StartSpeedPowerUp());
    EXPECT_EQ(run->speedPowerUpActive, 1);
    EXPECT_TRUE(run->invulnerable);
    EXPECT_TRUE(run->autoPilot);
    EXPECT_TRUE(Director().powerUpActive);
    EXPECT_FLOAT_EQ(run->savedSpeed, 30.0f);
    EXPECT_FLOAT_EQ(Director().pickupInterval, 0.35f);
    EXPECT_FLOAT_EQ(run->powerUpEndTime, start + 9.0f);
    EXPECT_EQ(body->shieldEndTime, static_cast<int>(start + 9.0f));

    Wait(4.9f);
    EXPECT_GT(run->speed, 74.0f);
    Wait(3.9f);  // 8.8 s in: on the way back
    EXPECT_LT(run->speed, 40.0f);
    EXPECT_EQ(run->speedPowerUpActive, 1);
    ASSERT_TRUE(StepUntil([&] { return run->speedPowerUpActive == 0; }, 1.0f));
    EXPECT_FLOAT_EQ(run->speed, 30.0f);
    EXPECT_FALSE(run->autoPilot);
    EXPECT_FLOAT_EQ(Director().pickupInterval, 0.5f);
    // The shield look (and the invulnerability with it) ends after the whole-second end.
    ASSERT_TRUE(StepUntil([&] { return !run->invulnerable; }, 2.0f));
    EXPECT_GT(Now(), static_cast<float>(body->shieldEndTime));
}

// A second speed power-up renews the end but keeps what the first one saved, so the interval
// returns to its value from before the first.
TEST_F(PowerUpsTest, SecondSpeedPowerUpKeepsTheSavedSpeedAndInterval) {
    Director().speedPowerUpLevel = 1;
    Director().pickupInterval = 0.5f;
    run->speed = 30.0f;
    run->StartCoroutine(run->StartSpeedPowerUp());
    Wait(3.0f);
    ASSERT_GT(run->speed, 56.0f);
    const float second = Now();
    run->StartCoroutine(run->StartSpeedPowerUp());
    EXPECT_FLOAT_EQ(run->savedSpeed, 30.0f);
    EXPECT_FLOAT_EQ(run->savedPickupInterval, 0.5f);
    EXPECT_FLOAT_EQ(Director().pickupInterval, 0.35f);
    EXPECT_FLOAT_EQ(run->powerUpEndTime, second + 9.0f);
    ASSERT_TRUE(StepUntil([&] { return run->speedPowerUpActive == 0; }, 10.0f));
    EXPECT_FLOAT_EQ(Director().pickupInterval, 0.5f);
    EXPECT_FLOAT_EQ(run->speed, 30.0f);
}

TEST_F(PowerUpsTest, MagnetLastsByLevelAndASecondCarrierOnlyExtendsIt) {
    GiveMagnetPrefab();
    Director().magnetLevel = 2;  // 25 s
    const float start = Now();
    run->AttachMagnet();
    ASSERT_TRUE(run->magnetActive);
    Transform* magnet = run->magnet.get();
    ASSERT_NE(magnet, nullptr);
    EXPECT_EQ(magnet->parent(), &body->transform());
    EXPECT_TRUE(Vector3::Approximately(magnet->localPosition(), {0.0f, 1.2f, 0.0f}, 1e-4f));
    EXPECT_FLOAT_EQ(run->magnetEndTime, start + 25.0f);

    Wait(10.0f);
    const float renewed = Now();
    run->AttachMagnet();
    EXPECT_EQ(run->magnet.get(), magnet);  // the same instance
    EXPECT_FLOAT_EQ(run->magnetEndTime, renewed + 25.0f);

    ASSERT_TRUE(StepUntil([&] { return !run->magnetActive; }, 26.0f));
    EXPECT_GT(Now(), renewed + 25.0f);
    engine->Step(kFrame);  // removal at the end of the frame
    EXPECT_EQ(run->magnet.get(), nullptr);
}

// The crash removes the magnet but leaves its timer running: a carrier taken after the crash,
// before that end, brings a new magnet on the vehicle with a fresh time.
TEST_F(PowerUpsTest, MagnetRemovedByACrashIsReplacedByTheNextCarrier) {
    GiveMagnetPrefab();
    Director().magnetLevel = 0;  // 15 s
    run->AttachMagnet();
    run->StartCoroutine(run->StartCrashRoutine());
    test::StepFrames(*engine, 2);
    EXPECT_EQ(run->magnet.get(), nullptr);
    EXPECT_TRUE(run->magnetActive);
    const float again = Now();
    run->AttachMagnet();
    test::StepFrames(*engine, 1);
    ASSERT_NE(run->magnet.get(), nullptr);
    EXPECT_EQ(run->magnet->parent(), &body->transform());
    EXPECT_TRUE(run->magnetActive);
    EXPECT_FLOAT_EQ(run->magnetEndTime, again + 15.0f);
}

TEST_F(PowerUpsTest, CoinBonusPaysByLevel) {
    struct Case {
        int level;
        int coins;
    };
    for (Case c : {Case{0, 0}, Case{1, 25}, Case{2, 50}, Case{3, 100}, Case{4, 125}, Case{5, 150},
                   Case{6, 0}}) {
        SCOPED_TRACE(c.level);
        Director().coinBonusLevel = c.level;
        const int before = run->coins;
        run->CollectCoinBonus();
        EXPECT_EQ(run->coins - before, c.coins);
    }
}

TEST_F(PowerUpsTest, LogPowerUpTypeClearsTheType) {
    run->pickedPowerUpType = PlayerRunController::PowerUpType::Magnet;
    run->LogPowerUpType();
    EXPECT_EQ(run->pickedPowerUpType, PlayerRunController::PowerUpType::None);
}

// The offer is read at the start of the run, so the stocks are written before the rig starts.
class BoostOfferTest : public PowerUpsTest {
protected:
    void SetUp() override {}
    void Start(int longCount, int shortCount) {
        engine = test::MakeEngine();
        engine->prefs().SetInt(keys::RunIntroStep.name, 6);
        engine->prefs().SetInt(keys::LongBoostCount.name, longCount);
        engine->prefs().SetInt(keys::ShortBoostCount.name, shortCount);
        engine->prefs().SetSaveListener([this](bool) { ++saves; });
        test::AddSceneText(*engine, test::kVehicleRigScene);
        run = engine->scene().Find("PlayerObject")->GetComponent<PlayerRunController>();
        body = engine->scene().Find("PlayerChildName")->GetComponent<VehicleBody>();
        start = Now();
        engine->Step(kFrame);
    }
    int saves = 0;
    float start = 0.0f;
};

TEST_F(BoostOfferTest, LongBoostIsOfferedFirstAndSpendsOneWithoutASave) {
    Start(1, 1);
    EXPECT_TRUE(run->boostOfferActive);
    EXPECT_TRUE(run->longBoostOffered);
    EXPECT_FALSE(run->shortBoostOffered);

    Wait(5.8f);
    ASSERT_TRUE(run->boostOfferActive);
    const float tap = Now();
    run->StartCoroutine(run->UseStartBoost());
    EXPECT_FALSE(run->boostOfferActive);
    EXPECT_FALSE(run->longBoostOffered);
    EXPECT_EQ(engine->prefs().GetInt(keys::LongBoostCount.name), 0);
    EXPECT_EQ(engine->prefs().GetInt(keys::ShortBoostCount.name), 1);
    EXPECT_EQ(run->speedPowerUpActive, 1);

    Wait(1.1f);
    EXPECT_NEAR(run->powerUpEndTime, tap + 30.0f, 2.0f * kFrame);
    EXPECT_EQ(body->shieldEndTime, static_cast<int>(run->powerUpEndTime));
    // A second tap spends nothing.
    run->StartCoroutine(run->UseStartBoost());
    EXPECT_EQ(engine->prefs().GetInt(keys::LongBoostCount.name), 0);
    EXPECT_EQ(saves, 0);
}

TEST_F(BoostOfferTest, OfferEndsAfterSixSecondsAndNothingWithoutStock) {
    Start(0, 2);
    EXPECT_TRUE(run->shortBoostOffered);
    ASSERT_TRUE(StepUntil([&] { return !run->boostOfferActive; }, 7.0f));
    EXPECT_NEAR(Now() - start, 6.0f, 2.0f * kFrame);
    EXPECT_FALSE(run->shortBoostOffered);
    EXPECT_EQ(engine->prefs().GetInt(keys::ShortBoostCount.name), 2);

    Start(0, 0);
    EXPECT_FALSE(run->boostOfferActive);
    run->StartCoroutine(run->UseStartBoost());
    EXPECT_EQ(run->speedPowerUpActive, 0);
}

}  // namespace
}  // namespace sb
