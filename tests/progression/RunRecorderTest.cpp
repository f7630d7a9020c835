/*
 * Puts the values of a finished run on the score tracker and the player, has the recorder store
 * them, and compares the stored bests, totals and mission statistics. Bests keep the larger value,
 * totals and weekly statistics add up over runs, and daily statistics change only while the daily
 * window is open. Fractions are cut and sums stop at the integer limit. The last test goes the
 * other way: it stores records and reads the texts that the records board makes of them.
 */
#include "progression/RunRecorder.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "RunWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/TextMesh.h"
#include "progression/RecordsBoard.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

using test::RunWorld;

// The ceiling at which both the float conversions and the sums are expected to stop.
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

// The tests fill this by position, so the order of the fields matters: {250.7f, 40, 1200.9f, 4, 1}
// is distance, coins, score, coin pickups, power-up pickups.
struct RunValues {
    float distance;
    int coins;
    float score;
    int coinPickups;
    int powerUpPickups;
};

// Ends a run by hand. Distance and score belong to the tracker, coins and pickups to the player,
// so both must be filled before RecordRun reads them; the achievements are evaluated after it.
void Finish(RunWorld& world, const RunValues& run) {
    world.tracker->distance = run.distance;
    world.tracker->score = run.score;
    world.player->coins = run.coins;
    world.player->coinPickups = run.coinPickups;
    world.player->powerUpPickups = run.powerUpPickups;
    world.recorder->RecordRun();
    world.tracker->EvaluateAchievements();
}

// Two runs; the daily window is open for the first and closed for the second.
TEST(RunRecorderTest, TwoRunsGiveBestsTotalsAndTheOpenWindowsStatistics) {
    RunWorld world;
    // A date 13 hours old opens the daily window; the second run's date, 1 hour old, keeps it
    // closed.
    world.prefs().SetDate(keys::DailyMissionsDate, test::RunWorldNoon() - TimeSpan::FromHours(13));
    Finish(world, {250.7f, 40, 1200.9f, 4, 1});
    EXPECT_EQ(world.recorder->lastDistance, 250);
    EXPECT_EQ(world.recorder->lastCoins, 40);
    EXPECT_FLOAT_EQ(world.recorder->lastScore, 1200.9f);
    EXPECT_EQ(world.recorder->lastCoinPickups, 4);
    EXPECT_EQ(world.recorder->lastPowerUpPickups, 1);
    // AchScore2 and AchCoinPickup1 were earned.
    EXPECT_EQ(world.recorder->lastMultiplier, 12);

    // The store and the recorder carry over, while the tracker is replaced, so the recorder has to
    // pick up the new one.
    world.NextRun();
    world.prefs().SetDate(keys::DailyMissionsDate, test::RunWorldNoon() - TimeSpan::FromHours(1));
    Finish(world, {250.2f, 30, 120.5f, 3, 2});

    struct Expected {
        PrefKey key;
        int32_t value;
    };
    // Each run is cut to an integer before it is added: the weekly score is 1200 + 120 = 1320,
    // where 1200.9 + 120.5 would have given 1321. The daily rows hold the first run alone, while
    // the weekly pickups add up to 4 + 3 = 7 and 1 + 2 = 3.
    const Expected expected[] = {
        {keys::BestDistance, 250},
        {keys::BestScore, 1200},
        {keys::BestCoins, 40},
        {keys::TotalDistance, 500},
        {keys::TotalCoins, 70},
        {keys::RunsPlayed, 2},
        {keys::LastScoreMultiplier, 12},
        {keys::DailyStatScore, 1200},
        {keys::DailyStatDistance, 250},
        {keys::DailyStatCoins, 40},
        {keys::DailyStatCoinPickups, 4},
        {keys::DailyStatPowerUpPickups, 1},
        {keys::WeeklyStatScore, 1320},
        {keys::WeeklyStatDistance, 500},
        {keys::WeeklyStatCoins, 70},
        {keys::WeeklyStatCoinPickups, 7},
        {keys::WeeklyStatPowerUpPickups, 3},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(world.prefs().GetInt(e.key), e.value) << e.key.name;
    EXPECT_EQ(world.recorder->lastDistance, 250);
    EXPECT_EQ(world.recorder->lastMultiplier, 12);
}

TEST(RunRecorderTest, BestsAreReplacedOnlyByBetterRunsAndCutTowardZero) {
    struct Case {
        int32_t storedBest;
        float score;
        int32_t bestAfter;
    };
    // 120.9 leaves 120 in place, 121.5 is stored as 121, and 499 does not displace 500. 3.0e10 is
    // outside the int range, where a plain cast is undefined, so it must be stored as the maximum.
    for (Case c : {Case{120, 120.9f, 120}, Case{120, 121.5f, 121}, Case{500, 499.0f, 500},
                   Case{0, 3.0e10f, kIntMax}}) {
        SCOPED_TRACE(c.score);
        RunWorld world;
        world.prefs().SetInt(keys::BestScore, c.storedBest);
        Finish(world, {0.0f, 0, c.score, 0, 0});
        EXPECT_EQ(world.prefs().GetInt(keys::BestScore), c.bestAfter);
    }
}

TEST(RunRecorderTest, SumsSaturateAtTheIntegerRange) {
    RunWorld world;
    // Only 10 below the limit, so that this run's amount would overflow a plain signed sum.
    world.prefs().SetInt(keys::TotalDistance, kIntMax - 10);
    world.prefs().SetInt(keys::WeeklyStatScore, kIntMax - 10);
    world.prefs().SetInt(keys::RunsPlayed, kIntMax);
    // Distance and score are themselves too large for an int, so saturation is needed twice: once
    // in the conversion and again in the sum. RunsPlayed is already at the limit and must stay
    // there when one more run is added.
    Finish(world, {3.0e9f, 5, 1.0e12f, 0, 0});
    EXPECT_EQ(world.recorder->lastDistance, kIntMax);
    EXPECT_EQ(world.prefs().GetInt(keys::TotalDistance), kIntMax);
    EXPECT_EQ(world.prefs().GetInt(keys::WeeklyStatScore), kIntMax);
    EXPECT_EQ(world.prefs().GetInt(keys::RunsPlayed), kIntMax);
}

TEST(RunRecorderTest, WithoutAStoredDateTheRunCountsForTheWeeklyMissionsOnly) {
    RunWorld world;
    // No date means a closed window, not an open one, so the daily distance stays 0 while the
    // weekly one takes the 100.
    EXPECT_FALSE(world.recorder->MissionWindowCheck());
    Finish(world, {100.0f, 5, 50.0f, 1, 1});
    EXPECT_EQ(world.prefs().GetInt(keys::DailyStatDistance), 0);
    EXPECT_EQ(world.prefs().GetInt(keys::WeeklyStatDistance), 100);
}

TEST(RunRecorderTest, RecordsBoardShowsTheStoredRecords) {
    struct Case {
        int32_t bestScore;
        const char* text;
    };
    // The cases sit around the thousands separators: none at 999, the first at 1000, then two and
    // three.
    for (Case c : {Case{999, "999"}, Case{1000, "1,000"}, Case{1000000, "1,000,000"},
                   Case{1234567890, "1,234,567,890"}}) {
        SCOPED_TRACE(c.text);
        auto engine = test::MakeEngine(SB_CONTENT_DIR);
        Prefs& prefs = engine->prefs();
        prefs.SetInt(keys::BestScore, c.bestScore);
        prefs.SetInt(keys::BestDistance, 1500);
        prefs.SetInt(keys::BestCoins, 1200);
        prefs.SetInt(keys::LastScoreMultiplier, 17);
        prefs.SetInt(keys::CoinBalance, 98765);
        prefs.SetInt(keys::TotalDistance, 42195);
        prefs.SetInt(keys::TotalCoins, 12345);
        prefs.SetInt(keys::RunsPlayed, 31);
        auto* board = engine->scene().CreateObject("Records").AddComponent<RecordsBoard>();
        // The order here must match the order of the expected texts below, since both are compared
        // by index.
        Handle<TextMesh>* fields[] = {&board->bestScoreText,   &board->bestDistanceText,
                                      &board->bestCoinsText,   &board->multiplierText,
                                      &board->coinBalanceText, &board->totalDistanceText,
                                      &board->totalCoinsText,  &board->runsPlayedText};
        std::vector<TextMesh*> texts;
        for (Handle<TextMesh>* field : fields) {
            texts.push_back(engine->scene().CreateObject("Text").AddComponent<TextMesh>());
            *field = texts.back();
        }
        // The records are stored and the text fields connected before this step, because the board
        // fills its texts at start.
        engine->Step(test::kFrame);  // the board's start
        // Of these, only the best score is grouped with commas; the distances get a unit, and
        // 98765 stays plain.
        const std::string shown[] = {c.text,  "1500 m",  "1200",  "17",
                                     "98765", "42195 m", "12345", "31"};
        for (size_t i = 0; i < texts.size(); ++i)
            EXPECT_EQ(texts[i]->text(), shown[i]) << i;
    }
}

}  // namespace
}  // namespace sb
