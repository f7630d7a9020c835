/*
 * Drives the mission manager through its stored state: each test writes preferences, calls the
 * manager and reads the preferences back. Time comes from a fixed clock and the draws from a
 * scripted queue, so dates and targets are exact. InitMissionState runs before a mission is
 * completed or a reward paid, because it loads or redraws the daily and weekly sets. The tests
 * cover when sets are drawn and replaced, when the daily mission opens, what is paid, and how the
 * mission day moves on.
 */
#include "progression/MissionManager.h"

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestEngine.h"
#include "platform/core/FixedWallClock.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/core/TypeRegistry.h"
#include "progression/MissionPanelState.h"
#include "progression/MissionWindow.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// Three missions of base 100 and step 20.
constexpr const char* kTable =
    "Mission,Stat,Base,Step\nScore points,Score,100,20\nDrive far,Distance,100,20\n"
    "Collect coins,Coins,100,20\n";

// Builds an engine over a temporary content folder with the shipped settings and the small table
// above. The clock and the random source are swapped before the manager is created, so it never
// sees real time or real chance.
class MissionManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        tempDir = std::make_unique<test::TempDir>("sb-missions");
        contentDir = tempDir->path();
        fs::create_directories(contentDir / "settings");
        fs::create_directories(contentDir / "text");
        fs::copy_file(fs::path(SB_TEST_DATA_DIR) / "content/settings/settings.json",
                      contentDir / "settings/settings.json");
        // Replaces the game's table, so that targets follow from base 100 and step 20 alone.
        std::ofstream(contentDir / "text/MissionTableResource.txt") << kTable;

        engine = test::MakeEngine(contentDir.string());
        auto fixed = std::make_unique<FixedWallClock>(Noon());
        // The raw pointer is taken before the move, as ownership passes to the engine. It and
        // draws are valid until the engine is reset.
        clock = fixed.get();
        engine->SetClock(std::move(fixed));
        auto scripted = std::make_unique<ScriptedRandom>();
        draws = scripted.get();
        engine->random().SetSource(std::move(scripted));
        manager = engine->scene().CreateObject("MissionsListObject").AddComponent<MissionManager>();
    }
    void TearDown() override {
        // The engine goes first, while the folder it works on still exists.
        engine.reset();
        tempDir.reset();
    }

    // A fresh engine and content folder for the next case of a table.
    void Reset() {
        // Table cases need this because stored preferences and the coin balance would otherwise
        // carry over from one case to the next.
        TearDown();
        SetUp();
    }

    static DateTime Noon() { return *DateTime::FromParts(2030, 6, 15, 12); }
    static TimeSpan Hours(double h) { return TimeSpan::FromHours(h); }
    PrefAccess prefs() { return PrefAccess(engine->prefs()); }
    // A set in progress: the daily mission `step` opened 13 hours ago, the weekly set 2 days old.
    void StoreSetInProgress(int step) {
        // 13 hours is past the 12-hour wait, so the daily mission is open, and short of the 36
        // hours that replace the set. 48 hours is likewise well within the weekly 167, so
        // InitMissionState keeps both sets.
        prefs().SetDate(keys::DailyMissionsDate, Noon() - Hours(13));
        prefs().SetDate(keys::WeeklyMissionsDate, Noon() - Hours(48));
        prefs().SetInt(keys::DailyMissionStep, step);
    }
    void QueueDraws(std::initializer_list<int> values) {
        for (int v : values)
            draws->QueueInt(v);
    }

    std::unique_ptr<test::TempDir> tempDir;  // declared first: removed last
    fs::path contentDir;
    std::unique_ptr<Engine> engine;
    FixedWallClock* clock = nullptr;
    ScriptedRandom* draws = nullptr;
    MissionManager* manager = nullptr;
};

// With no dates stored, both sets are drawn and the counters of an earlier set are cleared.
TEST_F(MissionManagerTest, FirstLaunchDrawsAnOpenDailySetAndAWeeklySet) {
    prefs().SetInt(keys::DailyStatScore, 9);
    prefs().SetInt(keys::WeeklyStatCoins, 9);
    // Daily (row, lower) per slot; slot 3 first draws slot 2's row again. Weekly likewise.
    QueueDraws({1, 0, 2, -1, 2, 3, 0, 1, -1, 2, -1});
    // Slot 1 takes row 3, slot 2 draws 3 again and must redraw to get 1, and slot 3 takes 2. That
    // extra draw makes seven values for three slots.
    QueueDraws({3, 0, 3, 1, -1, 2, -1});
    manager->InitMissionState();
    // An empty queue proves that exactly the scripted number of draws was made, repeats included.
    EXPECT_EQ(draws->pendingInts(), 0u);

    const int dailyRows[] = {1, 2, 3, 1, 2};
    // The second draw of a slot is 0 or -1 steps: slot 2 with -1 gives 2 × (100 - 20) = 160, slot
    // 3 with 0 gives 3 × 100 = 300. Rows may return in later slots, as five slots share three
    // rows; a row is redrawn when it repeats the slot before.
    const int dailyTargets[] = {100, 160, 300, 320, 400};  // i × 100 or i × 80
    for (int slot = 1; slot <= 5; ++slot) {
        EXPECT_EQ(prefs().GetInt(keys::DailyMissionRow, slot), dailyRows[slot - 1]) << slot;
        EXPECT_EQ(prefs().GetInt(keys::DailyMissionTarget, slot), dailyTargets[slot - 1]) << slot;
    }
    const int weeklyRows[] = {3, 1, 2};
    const int weeklyTargets[] = {500, 800, 1200};  // 5i × 100 or 5i × 80
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(prefs().GetInt(keys::WeeklyMissionRow, slot), weeklyRows[slot - 1]) << slot;
        EXPECT_EQ(prefs().GetInt(keys::WeeklyMissionTarget, slot), weeklyTargets[slot - 1]);
        EXPECT_EQ(prefs().GetInt(keys::WeeklyMissionPaid, slot), 0);
    }
    EXPECT_EQ(prefs().GetInt(keys::DailyMissionStep), 1);
    EXPECT_EQ(manager->dailyStep, 1);
    EXPECT_EQ(prefs().GetInt(keys::MissionDay), 1);
    // The first set is dated 12 hours back so that the player need not wait: the window opens once
    // more than 12 hours have passed, which the next second brings.
    EXPECT_EQ(prefs().GetDate(keys::DailyMissionsDate), Noon() - Hours(12));
    EXPECT_EQ(prefs().GetDate(keys::WeeklyMissionsDate), Noon());
    EXPECT_EQ(prefs().GetInt(keys::DailyStatScore), 0);
    EXPECT_EQ(prefs().GetInt(keys::WeeklyStatCoins), 0);
    // Open as soon as the clock moves on.
    clock->Advance(TimeSpan::FromSeconds(1));
    EXPECT_TRUE(MissionWindow::DailyOpen(prefs(), clock->Now()));
}

// The panel shows the mission of the current step, here 2, and the row and target are read even
// while the window is closed.
TEST_F(MissionManagerTest, PanelStateReadsTheOpenDailyMissionAndItsWindow) {
    StoreSetInProgress(2);
    prefs().SetInt(keys::DailyMissionRow, 2, 3);
    prefs().SetInt(keys::DailyMissionTarget, 2, 160);
    for (bool open : {true, false}) {
        SCOPED_TRACE(open);
        // Exactly 12 hours is still closed, as the limit itself does not count as open.
        if (!open) prefs().SetDate(keys::DailyMissionsDate, Noon() - Hours(12));
        auto* panel = engine->scene().CreateObject("Panel").AddComponent<MissionPanelState>();
        panel->ReadPanelState();
        EXPECT_EQ(panel->windowOpen, open);
        EXPECT_EQ(panel->dailyRow, 3);
        EXPECT_EQ(panel->dailyTarget, 160);
        // Four lines are the header and three missions; with the window closed the table is not
        // loaded at all.
        EXPECT_EQ(panel->missionTable().lineCount(), open ? 4 : 0);
    }
}

// The limits are inclusive: one minute short keeps a set, the exact age replaces it. The daily set
// also needs refreshDaily, so at 40 hours without it the old set stays, and the two sets are
// judged apart.
TEST_F(MissionManagerTest, SetsAreReplacedAt36And167Hours) {
    struct Case {
        TimeSpan dailyAge, weeklyAge;
        bool refreshDaily;
        bool dailyRedrawn, weeklyRedrawn;
    };
    const TimeSpan aMinute = TimeSpan::FromMinutes(1);
    const Case cases[] = {
        {Hours(36) - aMinute, Hours(167) - aMinute, true, false, false},
        {Hours(36), Hours(167), true, true, true},
        {Hours(40), Hours(1), false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dailyAge.ToString() + " / " + c.weeklyAge.ToString());
        Reset();
        manager->refreshDaily = c.refreshDaily;
        prefs().SetDate(keys::DailyMissionsDate, Noon() - c.dailyAge);
        prefs().SetDate(keys::WeeklyMissionsDate, Noon() - c.weeklyAge);
        prefs().SetInt(keys::DailyMissionStep, 3);
        // Slot 2 is marked as paid beforehand, because a new weekly set has to clear the mark or
        // its reward could not be earned again.
        prefs().SetInt(keys::WeeklyMissionPaid, 2, 1);
        manager->InitMissionState();
        EXPECT_EQ(prefs().GetInt(keys::DailyMissionStep), c.dailyRedrawn ? 1 : 3);
        EXPECT_EQ(manager->dailyStep, c.dailyRedrawn ? 1 : 3);
        // A redrawn daily set is dated 12 hours back, while the weekly date below is set to the
        // present moment.
        EXPECT_EQ(prefs().GetDate(keys::DailyMissionsDate),
                  c.dailyRedrawn ? Noon() - Hours(12) : Noon() - c.dailyAge);
        EXPECT_EQ(prefs().GetDate(keys::WeeklyMissionsDate),
                  c.weeklyRedrawn ? Noon() : Noon() - c.weeklyAge);
        EXPECT_EQ(prefs().GetInt(keys::WeeklyMissionPaid, 2), c.weeklyRedrawn ? 0 : 1);
    }
}

// A date that cannot be read, whether plain words or a month 13, must not block the missions: it
// counts as missing, and both sets are drawn afresh.
TEST_F(MissionManagerTest, MalformedDatesReadAsNoDateAndRedraw) {
    prefs().SetText(keys::DailyMissionsDate, "yesterday");
    prefs().SetText(keys::WeeklyMissionsDate, "2030-13-01 00:00:00");
    prefs().SetInt(keys::DailyMissionStep, 4);
    prefs().SetInt(keys::WeeklyMissionPaid, 1, 1);
    manager->InitMissionState();
    EXPECT_EQ(prefs().GetInt(keys::DailyMissionStep), 1);
    EXPECT_EQ(prefs().GetDate(keys::DailyMissionsDate), Noon() - Hours(12));
    EXPECT_EQ(prefs().GetDate(keys::WeeklyMissionsDate), Noon());
    EXPECT_EQ(prefs().GetInt(keys::WeeklyMissionPaid, 1), 0);
    // Each of the two bad dates is reported in the log.
    EXPECT_EQ(engine->log().warningCount(), 2);
}

// Missions one to four pay 250 coins times the step, so step 3 pays 750. The fifth pays no coins
// but stamps the current mission day, unless all 14 days are stamped, in which case it pays 5 ×
// 250 = 1250.
TEST_F(MissionManagerTest, CompletingDailyMissionsPaysByStepOrStampsTheMissionDay) {
    struct Case {
        int step;
        int daysDone;  // mission days 1..daysDone stamped beforehand
        int32_t coins;
        int stepAfter;
        int dayStamped;  // 0: none
        int missionDayAfter;
    };
    const Case cases[] = {
        {1, 0, 250, 2, 0, 1},   {3, 0, 750, 4, 0, 1}, {4, 2, 1000, 5, 0, 3},
        {5, 3, 0, 1, 4, 5},      // the fifth mission stamps day 4; a new set is drawn
        {5, 14, 1250, 1, 0, 0},  // every day stamped: the fifth pays 1250
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << ", days done " << c.daysDone);
        Reset();
        StoreSetInProgress(c.step);
        for (int day = 1; day <= c.daysDone; ++day)
            prefs().SetInt(keys::MissionDayDone, day, 1);
        // The current day is the first one not stamped, and 0 once all 14 are done. With three
        // days done it is 4, which the fifth mission stamps before moving on to 5.
        prefs().SetInt(keys::MissionDay, c.daysDone < 14 ? c.daysDone + 1 : 0);
        // Progress left from the finished mission must be gone afterwards, or the next one would
        // start partly done.
        prefs().SetInt(keys::DailyStatDistance, 70);
        manager->InitMissionState();

        manager->CompleteDailyMission();
        EXPECT_EQ(prefs().CoinBalance(), c.coins);
        EXPECT_EQ(prefs().GetInt(keys::DailyMissionStep), c.stepAfter);
        EXPECT_EQ(manager->dailyStep, c.stepAfter);
        if (c.dayStamped) {
            EXPECT_EQ(prefs().GetInt(keys::MissionDayDone, c.dayStamped), 1);
        }
        EXPECT_EQ(prefs().GetInt(keys::MissionDay), c.missionDayAfter);
        EXPECT_EQ(prefs().GetInt(keys::DailyStatDistance), 0);
        // R = now: the next mission (or the new set's first) opens 12 hours later.
        EXPECT_EQ(prefs().GetDate(keys::DailyMissionsDate), Noon());
        // One tick is the smallest step of time, so these two lines pin the opening to just after
        // 12 hours.
        EXPECT_FALSE(MissionWindow::DailyOpen(prefs(), Noon() + Hours(12)));
        EXPECT_TRUE(MissionWindow::DailyOpen(prefs(), Noon() + Hours(12) + TimeSpan::FromTicks(1)));
    }
}

// Checks the reward of each weekly slot and that paying one slot leaves the marks of the later
// ones at 0.
TEST_F(MissionManagerTest, WeeklyRewardsArePaidOncePerSlotAndSaturate) {
    StoreSetInProgress(1);
    manager->InitMissionState();
    struct Case {
        int slot;
        int32_t paid;
    };
    int32_t balance = 0;
    // Slot 4 lies outside the three weekly slots: it adds no coins, though its mark is still set.
    for (Case c : {Case{1, 1500}, Case{2, 2500}, Case{3, 6000}, Case{4, 0}}) {
        SCOPED_TRACE(c.slot);
        manager->PayMissionReward(c.slot);
        balance += c.paid;
        EXPECT_EQ(prefs().CoinBalance(), balance);
        EXPECT_EQ(prefs().GetInt(keys::WeeklyMissionPaid, c.slot), 1);
        for (int other = c.slot + 1; other <= 3; ++other)
            EXPECT_EQ(prefs().GetInt(keys::WeeklyMissionPaid, other), 0);
    }
    // 6000 coins on top of a balance 100 below the 32-bit maximum would overflow, so the sum stops
    // at the maximum. The mark of slot 3 is already set here, and the call still adds to the
    // balance.
    prefs().SetInt(keys::CoinBalance, std::numeric_limits<int32_t>::max() - 100);
    manager->PayMissionReward(3);
    EXPECT_EQ(prefs().CoinBalance(), std::numeric_limits<int32_t>::max());
}

// A day stamped earlier is skipped when the state is loaded: day 2 done moves to 3, and day 14
// done leaves no day, stored as 0. In the last case only day 1 is stamped, so day 2 stays current.
TEST_F(MissionManagerTest, StartMovesAStampedMissionDayOn) {
    struct Case {
        int daysDone;
        int day;
        int dayAfter;
    };
    for (Case c : {Case{2, 2, 3}, Case{14, 14, 0}, Case{1, 2, 2}}) {
        SCOPED_TRACE(c.daysDone);
        Reset();
        StoreSetInProgress(2);
        for (int day = 1; day <= c.daysDone; ++day)
            prefs().SetInt(keys::MissionDayDone, day, 1);
        prefs().SetInt(keys::MissionDay, c.day);
        manager->InitMissionState();
        EXPECT_EQ(prefs().GetInt(keys::MissionDay), c.dayAfter);
    }
}

// The redraw of a repeated row could loop forever with no rows to choose from, so the point is as
// much that the call returns as what it stores. Row 0 stands for no mission, and the step still
// begins at 1.
TEST_F(MissionManagerTest, ATableWithoutMissionsDrawsNoMissionAndEnds) {
    // Overwriting the file after SetUp is early enough, as the table is read when the mission
    // state is initialised. H takes the place of the header and the other line has no columns, so
    // no mission remains.
    std::ofstream(contentDir / "text/MissionTableResource.txt", std::ios::trunc) << "H\nbroken\n";
    manager->InitMissionState();
    EXPECT_EQ(prefs().GetInt(keys::DailyMissionRow, 1), 0);
    EXPECT_EQ(prefs().GetInt(keys::WeeklyMissionRow, 3), 0);
    EXPECT_EQ(prefs().GetInt(keys::DailyMissionStep), 1);
    EXPECT_GT(engine->log().errorCount(), 0);
}

}  // namespace
}  // namespace sb
