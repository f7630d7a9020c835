/*
 * Pins down how the run tracker turns distance, coins and bonus into a score, and at which values
 * it grants achievements. The rule tests build a RunWorld, put numbers on the player, the tracker
 * or the preferences, call the tracker, then read its fields and the stored keys. ScoreUpdate
 * copies the player's distance and coins into the tracker, and EvaluateAchievements judges those
 * copies together with the player's counters and stored totals. A whole run therefore goes
 * InitTracker, ScoreUpdate, RecordRun, EvaluateAchievements. The last test leaves RunWorld aside
 * and checks the shipped run scene against the same table of achievement keys.
 */
#include "progression/ScoreAndAchievements.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunWorld.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"
#include "progression/AchievementItem.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

using test::RunWorld;

constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// The multiplier applies to the whole sum, bonus included: 10 × (500.5 + 5 × 3 + 50) = 5655, and
// 41 × (10000 + 5000 + 2000) = 697000.
TEST(ScoreAndAchievementsTest, ScoreIsMultiplierTimesDistancePlusFiveCoinsPlusBonus) {
    struct Case {
        int multiplier;
        float distance;
        int coins;
        int bonus;
        double score;
        // Only the text is rounded, never the score: 14 × 123.25 stays 1725.5 in the tracker while
        // the label reads 1726. From the fifth row on the label switches to an exponent with at
        // most seven significant digits.
        const char* text;  // rounded up, single-precision general form
    };
    const Case cases[] = {
        {10, 0.0f, 0, 0, 0.0, "0"},
        {10, 500.5f, 3, 50, 5655.0, "5655"},
        {14, 123.25f, 0, 0, 1725.5, "1726"},
        {41, 10000.0f, 1000, 2000, 697000.0, "697000"},
        {41, 250000.0f, 100000, 0, 30750000.0, "3.075E+07"},
        // 5 × coins saturates at the 32-bit range before the sum.
        {10, 0.0f, kIntMax, 0, 10.0 * kIntMax, "2.147484E+10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        RunWorld world;
        auto* text = world.engine->scene().CreateObject("ScoreText").AddComponent<TextMesh>();
        // InitTracker is not called here, so the label, the player and the multiplier are wired by
        // hand. The multiplier is then exactly the case's and does not depend on stored
        // achievements.
        world.tracker->scoreText = text;
        world.tracker->player = world.player;
        world.tracker->scoreMultiplier = c.multiplier;
        world.tracker->bonusPoints = c.bonus;
        world.player->distance = c.distance;
        world.player->coins = c.coins;
        // The tracker's own coins and distance are left untouched above, so the last two checks
        // prove that this call takes them from the player.
        world.tracker->ScoreUpdate();
        EXPECT_DOUBLE_EQ(ScoreAndAchievements::Score(c.multiplier, c.distance, c.coins, c.bonus),
                         c.score);
        // The static Score works in double, but the tracker keeps a float. 10 × kIntMax has no
        // exact float form, so the expected value is narrowed the same way before comparing.
        EXPECT_FLOAT_EQ(world.tracker->score, static_cast<float>(c.score));
        EXPECT_EQ(text->text(), c.text);
        EXPECT_EQ(world.tracker->coins, c.coins);
        EXPECT_FLOAT_EQ(world.tracker->distance, c.distance);
    }
}

// One side of an achievement's boundary: the set-up, then whether the item is granted.
struct BoundaryCase {
    // Index into keys::Achievements, and also the number k in the "Item" names that Earned()
    // reports.
    int item;
    bool granted;
    // Runs on a new world before the evaluation and changes only the inputs the case is about,
    // leaving the rest at the world's starting values.
    std::function<void(RunWorld&)> setUp;
};

// Marks the vehicles first to last as owned, both ends included, so Own(w, 0, 1) gives two
// vehicles.
void Own(RunWorld& w, int first, int last) {
    for (int i = first; i <= last; ++i)
        w.prefs().SetInt(keys::VehicleOwned, i, 1);
}
void Upgrades(RunWorld& w, int level, int lastLevel) {
    // ShieldLevel is written after the loop so that lastLevel is what remains even where the loop
    // has set that key too. With (5, 4) a single upgrade is one level short, which must be enough
    // to hold back item 23.
    for (const PrefKey& key : keys::UpgradeLevels)
        w.prefs().SetInt(key, level);
    w.prefs().SetInt(keys::ShieldLevel, lastLevel);
}

TEST(ScoreAndAchievementsTest, EachEndOfRunAchievementHoldsExactlyFromItsBoundary) {
    // Each helper returns a set-up that runs after the helper has returned, hence the captures by
    // value. They write to the tracker and not to the player, because EvaluateAchievements does
    // not go through ScoreUpdate first.
    auto distance = [](float d) { return [d](RunWorld& w) { w.tracker->distance = d; }; };
    auto coins = [](int c) { return [c](RunWorld& w) { w.tracker->coins = c; }; };
    auto score = [](float s) { return [s](RunWorld& w) { w.tracker->score = s; }; };
    // The counters stay on the player and are read from there. A pointer to member lets one helper
    // serve all of them.
    auto counter = [](int PlayerRunController::*field, int v) {
        return [field, v](RunWorld& w) { w.player->*field = v; };
    };
    using P = PlayerRunController;
    // Rows come in pairs around a limit, and the limits on distance, coins and score are strict:
    // 500 is refused, 500.01 granted. The score pairs step by 0.5 since floats near 5,000,000 are
    // spaced that far apart, so a smaller step could round back onto the limit. For vehicles, 0 to
    // 1 is two and fails, 10 to 12 is three and passes, while 13 to 15 is three that item 25
    // ignores. Item 28 fails at thirteen and passes at fourteen.
    const BoundaryCase cases[] = {
        {0, false, distance(500.0f)},
        {0, true, distance(500.01f)},
        {3, false, distance(1500.0f)},
        {3, true, distance(1500.5f)},
        {17, false, distance(3000.0f)},
        {17, true, distance(3000.5f)},
        {24, false, distance(6000.0f)},
        {24, true, distance(6000.5f)},
        {1, false, coins(100)},
        {1, true, coins(101)},
        {5, false, coins(250)},
        {5, true, coins(251)},
        {9, false, coins(500)},
        {9, true, coins(501)},
        {22, false, coins(1000)},
        {22, true, coins(1001)},
        {2, false, score(2.0f)},
        {2, true, score(2.5f)},
        {6, false, score(50000.0f)},
        {6, true, score(50000.5f)},
        {18, false, score(100000.0f)},
        {18, true, score(100000.5f)},
        {21, false, score(250000.0f)},
        {21, true, score(250000.5f)},
        {27, false, score(1000000.0f)},
        {27, true, score(1000000.5f)},
        {29, false, score(2500000.0f)},
        {29, true, score(2500000.5f)},
        {30, false, score(5000000.0f)},
        {30, true, score(5000000.5f)},
        {7, false, [](RunWorld&) {}},
        {7, true, [](RunWorld& w) { w.tracker->streakAwardFlag = true; }},
        {14, false, [](RunWorld&) {}},
        {14, true, [](RunWorld& w) { w.tracker->sceneAwardFlag = true; }},
        {8, false, [](RunWorld& w) { Upgrades(w, 1, 0); }},
        {8, true, [](RunWorld& w) { Upgrades(w, 1, 1); }},
        {23, false, [](RunWorld& w) { Upgrades(w, 5, 4); }},
        {23, true, [](RunWorld& w) { Upgrades(w, 5, 5); }},
        {10, false, counter(&P::coinPickups, 0)},
        {10, true, counter(&P::coinPickups, 1)},
        {11, false, counter(&P::bestPickupsInPowerUp, 40)},
        {11, true, counter(&P::bestPickupsInPowerUp, 41)},
        {12, false, counter(&P::jumps, 50)},
        {12, true, counter(&P::jumps, 51)},
        {13, false, counter(&P::shieldPickups, 2)},
        {13, true, counter(&P::shieldPickups, 3)},
        {15, false, counter(&P::revives, 0)},
        {15, true, counter(&P::revives, 1)},
        {20, false, counter(&P::revives, 1)},
        {20, true, counter(&P::revives, 2)},
        {16, false, counter(&P::pickupsWhileCrashed, 2)},
        {16, true, counter(&P::pickupsWhileCrashed, 3)},
        {26, false, [](RunWorld& w) { w.prefs().SetInt(keys::TotalDistance, 42194); }},
        {26, true, [](RunWorld& w) { w.prefs().SetInt(keys::TotalDistance, 42195); }},
        // Vehicles: three of VehicleOwned00..12; vehicles 13 to 15 do not count.
        {25, false, [](RunWorld& w) { Own(w, 0, 1); }},
        {25, true, [](RunWorld& w) { Own(w, 10, 12); }},
        {25, false, [](RunWorld& w) { Own(w, 13, 15); }},
        // Fourteen of all sixteen ownership flags.
        {28, false, [](RunWorld& w) { Own(w, 0, 12); }},
        {28, true, [](RunWorld& w) { Own(w, 2, 15); }},
        // The two in-run achievements are never granted at the end of the run.
        {4, false, distance(2000.0f)},
        {19, false, distance(2000.0f)},
    };
    for (const BoundaryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "item " << c.item << (c.granted ? " granted" : " not"));
        // A grant is stored in the preferences and would carry over, so every row needs its own
        // world.
        RunWorld world;
        world.tracker->player = world.player;
        c.setUp(world);
        world.tracker->EvaluateAchievements();
        // A grant shows as 1 under the item's key. Reading the key rather than awardGranted ties
        // the result to this item, as a set-up such as 5,000,000.5 points passes several limits at
        // once.
        const PrefKey& key = keys::Achievements[static_cast<size_t>(c.item)];
        EXPECT_EQ(world.prefs().GetInt(key), c.granted ? 1 : 0);
    }
}

TEST(ScoreAndAchievementsTest, InRunAchievementsNeedTheDistanceWithoutAnyCoin) {
    struct Case {
        float distance;
        int coins;
        int noCoins500, noCoins1000;
    };
    // One coin is enough to lose the award at 500.01. Exactly 1000 earns only the first of the
    // two, and 1000.5 earns both in a single update.
    for (Case c : {Case{500.0f, 0, 0, 0}, Case{500.01f, 0, 1, 0}, Case{500.01f, 1, 0, 0},
                   Case{1000.0f, 0, 1, 0}, Case{1000.5f, 0, 1, 1}}) {
        SCOPED_TRACE(testing::Message() << c.distance << " with " << c.coins << " coins");
        RunWorld world;
        world.tracker->player = world.player;
        world.player->distance = c.distance;
        world.player->coins = c.coins;
        // These two are granted by the running score update, so EvaluateAchievements is not called
        // at all.
        world.tracker->ScoreUpdate();
        EXPECT_EQ(world.prefs().GetInt(keys::AchNoCoins500), c.noCoins500);
        EXPECT_EQ(world.prefs().GetInt(keys::AchNoCoins1000), c.noCoins1000);
        // Testing the first key is enough for the flag, because no row earns the 1000 award
        // without the 500 one.
        EXPECT_EQ(world.tracker->awardGranted, c.noCoins500 == 1);
    }
}

TEST(ScoreAndAchievementsTest, GrantsFollowTheEvaluationOrderAndNeverRepeat) {
    RunWorld world;
    world.tracker->player = world.player;
    // 1001 coins pass the limits 100, 250, 500 and 1000 together. The 250 award is already stored,
    // so item 5 must be missing from the list below.
    world.tracker->coins = 1001;
    world.player->revives = 2;
    world.prefs().SetInt(keys::AchCoins250, 1);  // earned in an earlier run
    world.tracker->EvaluateAchievements();
    // The order is that of the checks and not of the item numbers: the coin awards come before the
    // revive awards, so Item22 precedes Item15.
    EXPECT_EQ(world.Earned(),
              (std::vector<std::string>{"Item1", "Item9", "Item22", "Item15", "Item20"}));
    EXPECT_TRUE(world.tracker->awardGranted);
    EXPECT_FALSE(world.tracker->pendingAward);
}

TEST(ScoreAndAchievementsTest, MultiplierCountsEarlierAchievementsAndTheRunsOnesAfterIt) {
    RunWorld world;
    // Four stored awards on top of the base of 10 give the 14 expected after InitTracker.
    for (const PrefKey& key :
         {keys::AchScore2, keys::AchJumps50, keys::AchRevive1, keys::AchVehicles14})
        world.prefs().SetInt(key, 1);
    world.engine->prefs().SetInt(keys::LastScoreMultiplier, 0);
    // Starts at -1, which no multiplier can be, so a listener that never ran cannot pass for a
    // stored value.
    int32_t savedMultiplier = -1;
    int saves = 0;
    world.engine->prefs().SetSaveListener([&](bool) {
        ++saves;
        // Reading the preference inside the listener checks the order: the new multiplier must
        // already be written when the save happens, or the saved data would hold the old one.
        savedMultiplier = world.engine->prefs().GetInt(keys::LastScoreMultiplier);
    });

    // Cleared to show that InitTracker finds the player by itself.
    world.tracker->player = nullptr;
    world.tracker->InitTracker();
    EXPECT_EQ(world.tracker->player, world.player);
    EXPECT_EQ(world.tracker->scoreMultiplier, 14);
    world.player->distance = 100.0f;
    world.player->coins = 101;
    world.tracker->ScoreUpdate();
    // 14 × (100 + 5 × 101) = 8470.
    EXPECT_FLOAT_EQ(world.tracker->score, 14.0f * (100.0f + 505.0f));

    // The run is recorded before the achievements are evaluated. The two calls together must cause
    // one save, and the recorder must end up with the multiplier that includes this run's award.
    world.recorder->RecordRun();
    world.tracker->EvaluateAchievements();
    // Earned in this run: AchCoins100 (101 coins); the live score keeps its multiplier.
    EXPECT_EQ(world.tracker->scoreMultiplier, 14);
    EXPECT_EQ(world.tracker->multiplierAfterRun, 15);
    EXPECT_EQ(world.recorder->lastMultiplier, 15);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(savedMultiplier, 15);

    // A second start of the results routine neither grants, nor records, nor saves again.
    world.tracker->awardGranted = false;
    // 600 coins would earn the 500 award if the evaluation ran again, and the cleared flag would
    // be raised. Both staying as they are shows that the repeated call stops early.
    world.tracker->coins = 600;
    world.recorder->RecordRun();
    world.tracker->EvaluateAchievements();
    EXPECT_FALSE(world.tracker->awardGranted);
    EXPECT_EQ(world.prefs().GetInt(keys::AchCoins500), 0);
    EXPECT_EQ(world.prefs().GetInt(keys::RunsPlayed), 1);
    EXPECT_EQ(saves, 1);
}

TEST(ScoreAndAchievementsTest, DebugSwitchesActOnceWithAWarning) {
    RunWorld world;
    world.prefs().SetFloat(keys::TotalDistanceFloat, 100.0f);
    world.prefs().SetInt(keys::AchScore2, 1);
    world.player->distance = 25.0f;
    int saves = 0;
    world.engine->prefs().SetSaveListener([&](bool) { ++saves; });
    world.tracker->saveDistanceOnStart = true;
    world.tracker->resetAchievementsOnStart = true;

    world.tracker->InitTracker();
    // The stored 100 plus the player's 25. The player's distance must be set before InitTracker,
    // which adds it on the spot.
    EXPECT_FLOAT_EQ(world.prefs().GetFloat(keys::TotalDistanceFloat), 125.0f);
    EXPECT_FLOAT_EQ(world.tracker->totalDistanceValue, 125.0f);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(world.prefs().GetInt(keys::AchScore2), 0);
    // 10 and not 11: the stored award is cleared before the multiplier is counted.
    EXPECT_EQ(world.tracker->scoreMultiplier, 10);
    // Both switches turn themselves off, so a later start would not add the distance or wipe the
    // awards a second time.
    EXPECT_FALSE(world.tracker->saveDistanceOnStart);
    EXPECT_FALSE(world.tracker->resetAchievementsOnStart);
    EXPECT_EQ(world.engine->log().warningCount(), 2);
}

TEST(ScoreAndAchievementsTest, WithoutSwitchesTheStartReadsTheTotalAndNeitherWritesNorWarns) {
    RunWorld world;
    world.prefs().SetFloat(keys::TotalDistanceFloat, 7.5f);
    int saves = 0;
    world.engine->prefs().SetSaveListener([&](bool) { ++saves; });
    world.tracker->InitTracker();
    EXPECT_FLOAT_EQ(world.tracker->totalDistanceValue, 7.5f);
    EXPECT_EQ(saves, 0);
    EXPECT_EQ(world.engine->log().warningCount(), 0);
}

// Mission targets only raise awardGranted. Row 1 of the game's table counts the score.
TEST(ScoreAndAchievementsTest, ReachedMissionTargetsRaiseTheAwardOnlyInsideTheirRules) {
    struct Case {
        // Shown in the trace, and names the one condition the row varies.
        const char* name;
        double hoursSinceReference;  // < 0: no stored date
        const char* dateText;        // overrides the stored date when set
        // The daily mission: the current step, then the table row and target stored for that step,
        // and the statistic compared with the target.
        int step, row, target, stat;
        int weeklyRow, weeklyTarget, weeklyStat, weeklyPaid;
        bool award;
    };
    // A target counts as met when the statistic equals it: 500 of 500 passes, 499 fails. The daily
    // mission also needs more than 12 hours since the stored date, so 13 passes and exactly 12
    // does not. Weekly rows store no date, which shuts the daily mission out, so an award there
    // can only come from the weekly one.
    const Case cases[] = {
        {"daily reached", 13, nullptr, 2, 1, 500, 500, 0, 0, 0, 0, true},
        {"daily one short", 13, nullptr, 2, 1, 500, 499, 0, 0, 0, 0, false},
        {"daily window closed", 11.9, nullptr, 2, 1, 500, 900, 0, 0, 0, 0, false},
        {"exactly 12 hours", 12, nullptr, 2, 1, 500, 900, 0, 0, 0, 0, false},
        {"no date", -1, nullptr, 2, 1, 500, 900, 0, 0, 0, 0, false},
        {"malformed date", 0, "yesterday", 2, 1, 500, 900, 0, 0, 0, 0, false},
        {"step outside", 13, nullptr, 7, 1, 500, 900, 0, 0, 0, 0, false},
        {"row outside", 13, nullptr, 2, 99, 500, 900, 0, 0, 0, 0, false},
        {"weekly reached", -1, nullptr, 0, 0, 0, 0, 1, 800, 800, 0, true},
        {"weekly paid", -1, nullptr, 0, 0, 0, 0, 1, 800, 800, 1, false},
        {"weekly row outside", -1, nullptr, 0, 0, 0, 0, 40, 800, 800, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunWorld world;
        PrefAccess prefs = world.prefs();
        // Three ways to set the date: raw text for the malformed row, a real date counted back
        // from the world's noon, or no write at all when the hours are negative.
        if (c.dateText) {
            prefs.SetText(keys::DailyMissionsDate, c.dateText);
        } else if (c.hoursSinceReference >= 0) {
            prefs.SetDate(keys::DailyMissionsDate,
                          test::RunWorldNoon() - TimeSpan::FromHours(c.hoursSinceReference));
        }
        prefs.SetInt(keys::DailyMissionStep, c.step);
        // Row and target are stored per step. A step outside that range has no slot, so only the
        // step itself is written.
        if (keys::DailyMissionRow.Contains(c.step)) {
            prefs.SetInt(keys::DailyMissionRow, c.step, c.row);
            prefs.SetInt(keys::DailyMissionTarget, c.step, c.target);
        }
        prefs.SetInt(keys::DailyStatScore, c.stat);
        // The weekly mission is always put in slot 2; no other weekly slot is written.
        prefs.SetInt(keys::WeeklyMissionRow, 2, c.weeklyRow);
        prefs.SetInt(keys::WeeklyMissionTarget, 2, c.weeklyTarget);
        prefs.SetInt(keys::WeeklyMissionPaid, 2, c.weeklyPaid);
        prefs.SetInt(keys::WeeklyStatScore, c.weeklyStat);
        world.tracker->EvaluateAchievements();
        EXPECT_EQ(world.tracker->awardGranted, c.award);
        // Reaching a mission target must not grant an achievement item, even when the flag is
        // raised.
        EXPECT_EQ(world.Earned(), std::vector<std::string>{});
    }
}

// The shipped RunScene: item k of the tracker carries the achievement key of number k, texts
// and both icons; the three items the results screen shows are items of the list.
TEST(ScoreAndAchievementsTest, RunSceneItemsCarryTheKeysOfTheirNumbers) {
    auto engine = test::MakeEngine(SB_CONTENT_DIR);
    engine->scene().LoadLevel(ids::RunScene);
    // The level is requested first and its name checked only after a frame has run.
    engine->Step(test::kFrame);
    ASSERT_EQ(engine->scene().loadedLevelName(), ids::RunScene);
    GameObject* object = engine->scene().Find(ids::ScoreTrackerObject);
    ASSERT_NE(object, nullptr);
    const auto* tracker = object->GetComponent<ScoreAndAchievements>();
    ASSERT_NE(tracker, nullptr);
    // Equal sizes let one index walk both lists below without running past either end.
    ASSERT_EQ(tracker->achievementItems.size(), keys::Achievements.size());
    for (size_t k = 0; k < keys::Achievements.size(); ++k) {
        SCOPED_TRACE(k);
        const Handle<GameObject>& itemObject = tracker->achievementItems[k];
        ASSERT_TRUE(itemObject);
        // Items must be direct children of the tracker's own object, not merely somewhere in the
        // scene.
        EXPECT_EQ(itemObject->transform().parent(), &object->transform());
        const auto* item = itemObject->GetComponent<AchievementItem>();
        ASSERT_NE(item, nullptr);
        // The key is scene data, so a swapped pair of items would store the wrong award without
        // any error. Comparing by position catches that.
        EXPECT_EQ(item->prefKey, keys::Achievements[k].name);
        EXPECT_FALSE(item->title.empty());
        EXPECT_FALSE(item->description.empty());
        EXPECT_NE(item->icon, nullptr);
        EXPECT_NE(item->bannerIcon, nullptr);
        // Two different pictures are required, so reusing one for both fails.
        EXPECT_NE(item->icon, item->bannerIcon);
    }
    for (const Handle<GameObject>& shown :
         {tracker->shownItemA, tracker->shownItemB, tracker->shownItemC}) {
        ASSERT_TRUE(shown);
        EXPECT_NE(shown->GetComponent<AchievementItem>(), nullptr);
    }
    EXPECT_EQ(engine->log().errorCount(), 0);
}

}  // namespace
}  // namespace sb
