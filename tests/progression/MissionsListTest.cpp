/*
 * Checks the panel that pays out reached missions and lists them, together with the achievements
 * earned in the run, as a column of rows. Each test writes sets, stats and balance to the prefs,
 * opens the panel, and then looks at the prefs, the row objects and their texts. All input must be
 * in place before OpenPanel(), because paying and row building happen inside it. The wall clock
 * stands still, so mission ages come from back-dated sets, while stepped frames drive only the
 * ticks and animations. A disabled tracker object supplies the achievement items, the ones earned
 * and the multiplier from which the count-up starts.
 */
#include "progression/MissionsList.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestEngine.h"
#include "platform/core/FixedWallClock.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "progression/AchievementItem.h"
#include "progression/MissionManager.h"
#include "progression/RewardBanner.h"
#include "progression/ScoreAndAchievements.h"
#include "progression/TwinGauges3D.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// The game's own content (panel prefab, mission table, textures); a fresh data folder per case.
class MissionsListTest : public ::testing::Test {
protected:
    void SetUp() override {
        tempDir = std::make_unique<test::TempDir>("sb-missions-list");
        // Kept apart from the engine so that SavedBalance() can open the prefs file on its own.
        dataDir = tempDir->path();
        EngineOptions options;
        options.dataDir = dataDir;
        options.quietLog = true;
        engine = std::make_unique<Engine>(options);
        engine->SetClock(std::make_unique<FixedWallClock>(Noon()));

        GameObject& trackerObject =
            engine->scene().CreateObject(std::string(ids::ScoreTrackerObject));
        tracker = trackerObject.AddComponent<ScoreAndAchievements>();
        tracker->setEnabled(false);  // no run here: only its lists and multiplier are read
        // The count-up starts from this value: the panel first shows "10x", and each arriving icon
        // adds one.
        tracker->scoreMultiplier = 10;
        for (int k = 0; k < 4; ++k) {
            GameObject& itemObject = engine->scene().CreateObject("Item" + std::to_string(k));
            AchievementItem* item = itemObject.AddComponent<AchievementItem>();
            item->title = "Title " + std::to_string(k);
            item->description = "Description " + std::to_string(k);
            // Ties item k to achievement k, so Earn(), the row titles and the preview rows all
            // mean the same achievement by the same index.
            item->prefKey = std::string(keys::Achievements[static_cast<size_t>(k)].name);
            tracker->achievementItems.push_back(Handle<GameObject>(&itemObject));
        }
    }
    // Also called by the tests that loop over cases, followed by SetUp(), so each case starts with
    // empty prefs. References to an earlier panel are invalid after it.
    void TearDown() override {
        engine.reset();
        tempDir.reset();
    }

    static DateTime Noon() { return *DateTime::FromParts(2030, 6, 15, 12); }
    PrefAccess prefs() { return PrefAccess(engine->prefs()); }

    // Daily step 1 on row 1 (a Score mission) with target 100, opened `dailyAgeHours` ago; weekly
    // slots on rows 1..3 (Score missions) with targets 1000, unpaid, picked `weeklyAgeHours` ago.
    void StoreSets(double dailyAgeHours = 13, double weeklyAgeHours = 48) {
        // The default ages leave the daily mission open, as 13 hours is past the 12 hour wait, and
        // the weekly set current, as 48 hours is well inside its week.
        prefs().SetDate(keys::DailyMissionsDate, Noon() - TimeSpan::FromHours(dailyAgeHours));
        prefs().SetDate(keys::WeeklyMissionsDate, Noon() - TimeSpan::FromHours(weeklyAgeHours));
        prefs().SetInt(keys::DailyMissionStep, 1);
        // All five steps use the same row, so the one Score stat counts for whichever step is
        // current; step 2, for example, needs 200.
        for (int step = 1; step <= 5; ++step) {
            prefs().SetInt(keys::DailyMissionRow, step, 1);
            prefs().SetInt(keys::DailyMissionTarget, step, 100 * step);
        }
        for (int slot = 1; slot <= 3; ++slot) {
            prefs().SetInt(keys::WeeklyMissionRow, slot, slot);
            prefs().SetInt(keys::WeeklyMissionTarget, slot, 1000);
            prefs().SetInt(keys::WeeklyMissionPaid, slot, 0);
        }
    }
    void SetDailyStat(int value) { engine->prefs().SetInt(keys::DailyStatKey("Score"), value); }
    // The three weekly slots count this one stat, so a value of 1000 reaches all of them together.
    void SetWeeklyStats(int value) { engine->prefs().SetInt(keys::WeeklyStatKey("Score"), value); }
    // An achievement earned in this run needs both marks: the pref says that it is owned, and the
    // tracker's list makes the panel give it a row. The order of the arguments becomes the order
    // of the rows.
    void Earn(std::initializer_list<int> items) {
        for (int k : items) {
            prefs().SetInt(keys::Achievements[static_cast<size_t>(k)], 1);
            tracker->earnedThisRun.push_back(tracker->achievementItems[static_cast<size_t>(k)]);
        }
    }

    // Instantiates the panel as the results screen does and runs its routine.
    MissionsList& OpenPanel() {
        GameObject* prefab = engine->content().Prefab("MissionsListPanel");
        EXPECT_NE(prefab, nullptr);
        GameObject& panel = engine->scene().Instantiate(*prefab);
        panel.name = std::string(ids::MissionsListObject);
        MissionsList& list = *panel.GetComponent<MissionsList>();
        // The routine is started by hand, and two frames are enough for it to finish: payments are
        // made and rows are built when this returns. The list lives in the scene, so the reference
        // holds until TearDown().
        list.StartCoroutine(list.BuildMissionRows());
        test::StepFrames(*engine, 2);
        return list;
    }

    static std::string Text(const Transform& row, std::string_view child) {
        return row.Find(child)->gameObject().GetComponent<TextMesh>()->text();
    }
    std::vector<std::string> RowTitles(const MissionsList& list) {
        std::vector<std::string> titles;
        for (const Handle<Transform>& row : list.rows)
            titles.push_back(Text(*row, ids::RowChildB));
        return titles;
    }
    // The row objects at a local position under the panel (the preview rows are not in `rows`).
    std::vector<Transform*> RowsAt(MissionsList& list, const Vector3& local) {
        // Preview rows can be recognised only by where they stand, so the active children are
        // compared with the slot position. The small tolerance allows for float rounding.
        std::vector<Transform*> found;
        for (Transform* child : list.transform().children())
            if (child->gameObject().activeSelf() &&
                (child->localPosition() - local).magnitude() < 1e-3f)
                found.push_back(child);
        return found;
    }
    int32_t SavedBalance() {
        // Opens the file with a second Prefs object. The engine's own prefs would show the new
        // balance even if it had never been written to disk.
        Log log;
        Prefs saved(dataDir / "prefs.json", log);
        return saved.GetInt(keys::CoinBalance.name);
    }

    std::unique_ptr<test::TempDir> tempDir;  // declared first: removed last
    fs::path dataDir;
    std::unique_ptr<Engine> engine;
    ScoreAndAchievements* tracker = nullptr;
};

TEST_F(MissionsListTest, DailyMissionReachedIsPaidOnceSavedAndShown) {
    StoreSets();
    // Reaching the target exactly is enough; a stat of 99 pays nothing, as the next test shows.
    SetDailyStat(100);  // equal to the target
    prefs().SetInt(keys::CoinBalance, 40);
    MissionsList& list = OpenPanel();

    // The 40 coins already there plus 250 for daily step 1.
    EXPECT_EQ(prefs().GetInt(keys::CoinBalance), 290);
    EXPECT_EQ(SavedBalance(), 290);
    EXPECT_EQ(prefs().GetInt(keys::DailyMissionStep), 2);
    ASSERT_EQ(list.rows.size(), 1u);
    const Transform& row = *list.rows[0];
    EXPECT_EQ(row.gameObject().name, ids::BannerRowName);
    EXPECT_EQ(Text(row, ids::RowChildB), "Daily mission 1 complete!");
    EXPECT_EQ(Text(row, ids::RowChildC), "250");
    EXPECT_TRUE(row.gameObject().GetComponent<RewardBanner>()->hasCountDown);

    // Later frames and the count-down pay nothing more.
    row.gameObject().GetComponent<RewardBanner>()->StartCountDown();
    test::StepFrames(*engine, 600);
    EXPECT_EQ(prefs().GetInt(keys::CoinBalance), 290);
    // The completion stamped the daily date: the next panel finds the mission closed.
    SetDailyStat(1000);
    MissionsList& second = OpenPanel();
    EXPECT_TRUE(second.rows.empty());
    EXPECT_EQ(prefs().GetInt(keys::CoinBalance), 290);
}

TEST_F(MissionsListTest, DailyWindowIsStrictAndBelowTargetPaysNothing) {
    struct Case {
        double ageHours;
        int stat;
        int32_t balance;
    };
    // Exactly 12 hours is still closed, and 12.001 hours, 3.6 seconds later, is open. The last
    // case is open but one point short of the target of 100. The stat of 500 in the first two
    // keeps the target from playing a part there.
    for (const Case& c : {Case{12.0, 500, 0}, Case{12.001, 500, 250}, Case{13.0, 99, 0}}) {
        TearDown();
        SetUp();
        StoreSets(c.ageHours);
        SetDailyStat(c.stat);
        MissionsList& list = OpenPanel();
        EXPECT_EQ(prefs().GetInt(keys::CoinBalance), c.balance) << c.ageHours << " h, " << c.stat;
        EXPECT_EQ(list.rows.size(), c.balance > 0 ? 1u : 0u);
    }
}

TEST_F(MissionsListTest, RowsForMissionsThenAchievementsInOrder) {
    StoreSets();
    SetDailyStat(100);
    SetWeeklyStats(1000);
    // Earned as 2 and then 0, so the expected titles prove that rows follow the order of earning
    // and not the order of the items.
    Earn({2, 0});
    MissionsList& list = OpenPanel();

    EXPECT_EQ(RowTitles(list),
              (std::vector<std::string>{"Daily mission 1 complete!", "Weekly mission 1 complete!",
                                        "Weekly mission 2 complete!", "Weekly mission 3 complete!",
                                        "Title 2", "Title 0"}));
    std::vector<std::string> values;
    for (size_t i = 0; i < 4; ++i)
        values.push_back(Text(*list.rows[i], ids::RowChildC));
    // The daily reward, then a different one for each weekly slot; their sum is the balance
    // checked below, in memory and on disk.
    EXPECT_EQ(values, (std::vector<std::string>{"250", "1500", "2500", "6000"}));
    EXPECT_EQ(Text(*list.rows[4], ids::RowChildC), "Description 2");
    EXPECT_EQ(prefs().GetInt(keys::CoinBalance), 250 + 1500 + 2500 + 6000);
    EXPECT_EQ(SavedBalance(), 250 + 1500 + 2500 + 6000);
    for (size_t i = 0; i < list.rows.size(); ++i) {
        // Each row hangs 2.3 units below the one before, so the sixth is 11.5 below the first.
        EXPECT_FLOAT_EQ(list.rows[i]->localPosition().y,
                        list.rowBaseY - 2.3f * static_cast<float>(i));
        // All banners hold the y of the top row and not their own place in the column.
        EXPECT_FLOAT_EQ(list.rows[i]->gameObject().GetComponent<RewardBanner>()->baseY,
                        list.rowBaseY);
    }
}

// The weekly age of 170 hours is past the 168 hours of a week. Replacing a set draws new rows and
// targets, so if that came first, the reached missions would be lost without payment.
TEST_F(MissionsListTest, ReachedTargetsArePaidBeforeExpiredSetsAreReplaced) {
    // Both sets are past their replacement age when the panel's manager starts.
    StoreSets(40.0, 170.0);
    SetDailyStat(100);
    SetWeeklyStats(1000);
    MissionsList& list = OpenPanel();

    EXPECT_EQ(list.rows.size(), 4u);
    EXPECT_EQ(prefs().GetInt(keys::CoinBalance), 250 + 1500 + 2500 + 6000);
    // The weekly set was replaced after its payment: a fresh, unpaid set.
    EXPECT_EQ(prefs().GetInt(keys::WeeklyMissionPaid, 1), 0);
    // The new set carries the time of the fixed clock, which shows that it was drawn when this
    // panel opened.
    EXPECT_EQ(prefs().GetDate(keys::WeeklyMissionsDate), Noon());
}

// The upper row takes the first thing still open: the daily mission, else the first unpaid weekly
// slot, else the next achievement not yet earned. The lower row takes the next unearned
// achievement after that. With weekly slots all paid and achievement 0 earned, the upper row shows
// "Title 1" and the lower one moves on to "Title 2".
TEST_F(MissionsListTest, PreviewRowsShowWhatIsOpenNext) {
    struct Case {
        const char* name;
        double dailyAgeHours;
        int weeklyPaid;  // slots 1..n paid
        std::vector<int> earned;
        std::string upper;  // "" when no upper row
        std::string lower;
    };
    const Case cases[] = {
        {"daily open", 13.0, 0, {}, "Daily mission 1 in progress", "Title 0"},
        {"daily waiting", 6.0, 1, {}, "Weekly mission 2", "Title 0"},
        {"all weekly paid", 6.0, 3, {0}, "Title 1", "Title 2"},
        {"nothing open", 6.0, 3, {0, 1, 2, 3}, "", ""},
    };
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        StoreSets(c.dailyAgeHours);
        for (int slot = 1; slot <= c.weeklyPaid; ++slot)
            prefs().SetInt(keys::WeeklyMissionPaid, slot, 1);
        // Only the prefs are set, not the tracker's list for this run, so these achievements count
        // as owned but get no rows of their own.
        for (int k : c.earned)
            prefs().SetInt(keys::Achievements[static_cast<size_t>(k)], 1);
        // Half of the target of step 1: the mission stays in progress and nothing is paid.
        SetDailyStat(50);
        MissionsList& list = OpenPanel();
        std::vector<Transform*> upper = RowsAt(list, MissionsList::kUpperPreviewSlot);
        std::vector<Transform*> lower = RowsAt(list, MissionsList::kLowerPreviewSlot);
        // A wrong count must stop the test here, because the first element is read below.
        ASSERT_EQ(upper.size(), c.upper.empty() ? 0u : 1u) << c.name;
        ASSERT_EQ(lower.size(), c.lower.empty() ? 0u : 1u) << c.name;
        if (!upper.empty()) {
            EXPECT_EQ(Text(*upper[0], ids::RowChildB), c.upper) << c.name;
        }
        if (!lower.empty()) {
            EXPECT_EQ(Text(*lower[0], ids::RowChildB), c.lower) << c.name;
        }
        EXPECT_TRUE(list.rows.empty()) << c.name;
    }
}

// A daily stat of 50 against the target of 100 must show as 50 percent on the gauge of the upper
// preview row.
TEST_F(MissionsListTest, OpenDailyRowGaugeShowsProgress) {
    StoreSets();
    SetDailyStat(50);
    MissionsList& list = OpenPanel();
    std::vector<Transform*> upper = RowsAt(list, MissionsList::kUpperPreviewSlot);
    ASSERT_EQ(upper.size(), 1u);
    const TwinGauges3D* gauge =
        upper[0]->Find(ids::GaugeChildName)->gameObject().GetComponent<TwinGauges3D>();
    EXPECT_FLOAT_EQ(gauge->fillPercent, 50.0f);
}

TEST_F(MissionsListTest, MultiplierCountsUpPerArrivingIcon) {
    // At 6 hours the daily mission waits, and the weekly stat is still 0, so the three rows come
    // from achievements alone.
    StoreSets(6.0);
    Earn({0, 1, 3});
    MissionsList& list = OpenPanel();
    const TextMesh& text = *list.multiplierText->gameObject().GetComponent<TextMesh>();
    EXPECT_EQ(text.text(), "10x");
    ASSERT_EQ(list.rows.size(), 3u);

    // Rows are revealed top to bottom at least 1 s apart; each sends one icon.
    std::vector<std::string> seen;
    for (int frame = 0; frame < 60 * 8; ++frame) {
        engine->Step(test::kFrame);
        // Notes a text only when it changes. Two steps in one frame would leave a gap in the
        // sequence, so the comparison below also proves that the icons arrive one at a time.
        if (seen.empty() || seen.back() != text.text()) seen.push_back(text.text());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"10x", "11x", "12x", "13x"}));
    EXPECT_EQ(list.shownMultiplier, 13);
}

TEST_F(MissionsListTest, WithFourRowsTheFirstFinishedRowFadesAndTheRestMoveUp) {
    StoreSets(6.0);
    Earn({0, 1, 2, 3});
    MissionsList& list = OpenPanel();
    ASSERT_EQ(list.rows.size(), 4u);
    // A handle instead of a plain pointer, since it can still be asked after the animation whether
    // the row object exists.
    Handle<Transform> top = list.rows[0];
    // Eight seconds of game time, enough for all four icons to arrive and for the column to move
    // up by one row.
    test::StepFrames(*engine, 60 * 8);
    ASSERT_EQ(list.rows.size(), 3u);
    EXPECT_NE(list.rows[0].get(), top.get());
    EXPECT_TRUE(top);  // the dropped row stays in the scene
    EXPECT_GT(top->localPosition().y, list.rowBaseY);
    // The former second row has taken the top place. The tolerance is wider than for fresh rows
    // because this position is reached by movement.
    EXPECT_NEAR(list.rows[0]->localPosition().y, list.rowBaseY, 1e-2f);
    EXPECT_EQ(list.multiplierText->gameObject().GetComponent<TextMesh>()->text(), "14x");
}

// With no rows in the list no icon is under way, so the two direct calls are the only additions:
// 10 becomes 12, and each call enlarges the scale by 0.1. Left alone, the scale settles back to
// its rest value.
TEST_F(MissionsListTest, TwoArrivalsInOneFrameAddTwoAndPopTheScale) {
    StoreSets(6.0);
    MissionsList& list = OpenPanel();
    const float before = list.multiplierScale;
    list.IncreaseShownMultiplier();
    list.IncreaseShownMultiplier();
    EXPECT_EQ(list.multiplierText->gameObject().GetComponent<TextMesh>()->text(), "12x");
    EXPECT_NEAR(list.multiplierScale, before + 0.2f, 1e-5f);
    test::StepFrames(*engine, 600);
    EXPECT_NEAR(list.multiplierScale, MissionsList::kRestScale, 1e-3f);
}

}  // namespace
}  // namespace sb
