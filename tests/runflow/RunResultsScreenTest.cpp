// The results screen on the game's RunScene and PostRunScene: the count-up timeline, digit
// grouping, the coins banked once, the leaderboard report, the banners, the missions panel of a
// run with an award, the post-run screen and the achievement rows' multiplier count.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestEngine.h"
#include "platform/core/FixedWallClock.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/TextMesh.h"
#include "platform/services/BannerAds.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/Services.h"
#include "progression/AchievementItem.h"
#include "progression/RunRecorder.h"
#include "progression/ScoreAndAchievements.h"
#include "run/PlayerRunController.h"
#include "runflow/RunResultsScreen.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"
#include "world/RunDirector.h"

namespace sb {
namespace {

namespace fs = std::filesystem;
using test::kFrame;

TEST(RunResultsScreenDigits, GroupsThreesFromTheRightAndKeepsTheSign) {
    struct Case {
        int64_t value;
        const char* text;
    };
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {1000, "1,000"},
        {-123, "-123"},
        {-1234, "-1,234"},
        {1234567, "1,234,567"},
        {1234567890, "1,234,567,890"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RunResultsScreen::GroupDigits(c.value), c.text) << c.value;
}

TEST(RunResultsScreenDigits, ReportedScoreIsTheFloorIn64Bits) {
    EXPECT_EQ(RunResultsScreen::FloorToInt64(0.0), 0);
    EXPECT_EQ(RunResultsScreen::FloorToInt64(5595.9), 5595);
    EXPECT_EQ(RunResultsScreen::FloorToInt64(-0.5), -1);
    EXPECT_EQ(RunResultsScreen::FloorToInt64(3.0e9), 3000000000);
    EXPECT_EQ(RunResultsScreen::FloorToInt64(1.0e30), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(RunResultsScreen::FloorToInt64(std::numeric_limits<double>::quiet_NaN()), 0);
}

class RunResultsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        tempDir = std::make_unique<test::TempDir>("sb-results");
        dataDir = tempDir->path();
        engine = std::make_unique<Engine>(
            EngineOptions{.contentDir = SB_CONTENT_DIR, .dataDir = dataDir, .quietLog = true});
        engine->SetClock(std::make_unique<FixedWallClock>(*DateTime::FromParts(2030, 3, 2, 9)));
        engine->trace().SetListener([this](const Json& line) {
            if (line["kind"] != "service") return;
            if (line["call"] == "ReportScore") reports.push_back(line["args"]["score"]);
            if (line["call"] == "CreateBanner") ++banners;
        });
    }
    void TearDown() override {
        engine.reset();
        tempDir.reset();
    }

    // RunScene with its run stopped at distance 1001 and 20 coins. With every achievement
    // earned beforehand the multiplier is 41 and the run earns nothing: score 41 × 1101.
    void StartRun(bool everyAchievementEarned) {
        if (everyAchievementEarned)
            for (const PrefKey& key : keys::Achievements)
                engine->prefs().SetInt(key.name, 1);
        engine->prefs().SetInt(keys::CoinBalance.name, 500);
        ASSERT_TRUE(engine->Start(ids::RunScene));
        engine->Step(kFrame);
        player = engine->scene().Find(ids::PlayerObject)->GetComponent<PlayerRunController>();
        tracker =
            engine->scene().Find(ids::ScoreTrackerObject)->GetComponent<ScoreAndAchievements>();
        screen = RunResultsScreen::Find(engine->scene());
        ASSERT_NE(screen, nullptr);
        engine->services().leaderboard().Authenticate(Handle<Component>(screen), {});
        player->setEnabled(false);  // the run has stopped
        player->distance = 1001.0f;
        player->coins = 20;
        engine->Step(kFrame);  // the tracker takes the final values
    }

    // The end of the run hands over as the player's end-of-run routine does.
    void EndRun() { player->StartCoroutine(screen->ShowRunResults()); }

    RunRecorder* Recorder() const {
        return engine->scene().Find(ids::RunRecorderObject)->GetComponent<RunRecorder>();
    }
    std::string Text(const Handle<Transform>& t) const {
        const TextMesh* mesh = t ? t->gameObject().GetComponent<TextMesh>() : nullptr;
        return mesh ? mesh->text() : "<none>";
    }
    int32_t Balance() const { return engine->prefs().GetInt(keys::CoinBalance.name); }
    int32_t SavedBalance() const {
        Log log;
        log.SetStderrEnabled(false);
        return Prefs(dataDir / "prefs.json", log).GetInt(keys::CoinBalance.name);
    }
    int Count(std::string_view name) const {
        int n = 0;
        engine->scene().ForEachObject([&](GameObject& o) { n += o.name == name ? 1 : 0; });
        return n;
    }

    std::unique_ptr<test::TempDir> tempDir;  // declared first: removed last
    fs::path dataDir;
    std::unique_ptr<Engine> engine;
    PlayerRunController* player = nullptr;
    ScoreAndAchievements* tracker = nullptr;
    RunResultsScreen* screen = nullptr;
    std::vector<int64_t> reports;
    int banners = 0;
};

TEST_F(RunResultsScreenTest, CountsTheScoreUpInOneSecondAndBanksTheCoinsOnce) {
    StartRun(true);
    EndRun();
    EXPECT_EQ(Recorder()->lastScore, 45141.0f);
    EXPECT_EQ(Count(ids::ResultsScreenObject), 2);  // the component's object and the instance
    EXPECT_EQ(screen->presentationState, RunResultsScreen::kNothingPresented);
    // The coins as soon as the run is recorded, saved with the credit; the report with the build.
    EXPECT_EQ(Balance(), 520);
    EXPECT_EQ(SavedBalance(), 520);
    EXPECT_TRUE(reports.empty());

    engine->Step(kFrame);  // the build, one frame after the instance
    EXPECT_EQ(screen->presentationState, RunResultsScreen::kPresenting);
    EXPECT_EQ(Balance(), 520);
    EXPECT_EQ(reports, std::vector<int64_t>{45141});
    EXPECT_EQ(banners, 1);
    const BannerAds& ads = engine->services().bannerAds();
    ASSERT_TRUE(ads.banner().has_value());
    EXPECT_EQ(ads.banner()->bannerType, 4);
    EXPECT_EQ(ads.banner()->positionCode, 5);
    EXPECT_EQ(Text(screen->multiplierText), "x41");
    EXPECT_TRUE(screen->resultsCamera->enabled());
    EXPECT_FALSE(screen->runEndCamera->enabled());
    ASSERT_TRUE(screen->previewModel);  // vehicle 0 (the stored index reads 0)
    EXPECT_EQ(screen->previewModel->gameObject().layer, RunResultsScreen::kPreviewLayer);

    // The timeline of the count-up, from the first presented frame.
    struct Point {
        int frames;  // after the build; 1 s is reached just after frame 60 on the float clock
        const char* score;
    };
    const Point timeline[] = {{1, "752"}, {30, "22,570"}, {61, "45,141"}, {90, "45,141"}};
    int stepped = 0;
    for (const Point& p : timeline) {
        test::StepFrames(*engine, p.frames - stepped);
        stepped = p.frames;
        EXPECT_EQ(Text(screen->scoreText), p.score) << p.frames;
        EXPECT_EQ(Text(screen->distanceText), "1001 m");
        EXPECT_EQ(Text(screen->coinsText), "20");
    }
    ASSERT_TRUE(screen->coinIcon);
    EXPECT_FLOAT_EQ(screen->coinIcon->localPosition().x, 0.424f);  // two digits
    test::StepFrames(*engine, 31);
    EXPECT_EQ(screen->presentationState, RunResultsScreen::kPresented);
    EXPECT_FLOAT_EQ(screen->presentationFade, 1.0f);

    // Back to the results (a second build): a new instance and banner, nothing paid again.
    screen->StartCoroutine(screen->ReturnToResults());
    test::StepFrames(*engine, 2);
    EXPECT_EQ(Count(ids::ResultsScreenObject), 3);
    EXPECT_EQ(banners, 2);
    EXPECT_EQ(Balance(), 520);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(screen->presentationState, RunResultsScreen::kPresenting);
    // A second start of the run's routine neither records, pays nor reports again.
    EndRun();
    engine->Step(kFrame);
    EXPECT_EQ(engine->prefs().GetInt(keys::RunsPlayed.name), 1);
    EXPECT_EQ(Balance(), 520);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(engine->log().errorCount(), 0);
}

// The coins are banked before the panel (quitting there keeps them); the report and the banner
// wait for the results.
TEST_F(RunResultsScreenTest, AnAwardShowsTheMissionsPanelAndReportsOnlyOnReturn) {
    StartRun(false);  // the score above 2 earns an achievement
    EndRun();
    EXPECT_FALSE(tracker->awardGranted);
    GameObject* panel = engine->scene().Find(ids::MissionsListObject);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(screen->screenRoot.get(), &panel->transform());
    test::StepFrames(*engine, 3);
    EXPECT_EQ(Balance(), 520);
    EXPECT_EQ(SavedBalance(), 520);
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(banners, 0);
    EXPECT_EQ(screen->presentationState, RunResultsScreen::kNothingPresented);

    RunResultsScreen* again = RunResultsScreen::Find(engine->scene());
    ASSERT_EQ(again, screen);
    again->StartCoroutine(again->ReturnToResults());
    engine->Step(kFrame);
    EXPECT_EQ(Balance(), 520);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(Text(screen->multiplierText), "x" + std::to_string(tracker->multiplierAfterRun));
}

// A second build within two seconds of the first (the missions panel's button) counts up on its
// own timer: the first build's timer must not end the second one's count part-way.
TEST_F(RunResultsScreenTest, TwoBuildsInARowBothCountUpToTheFullScore) {
    StartRun(true);
    EndRun();
    engine->Step(kFrame);  // the first build
    test::StepFrames(*engine, 45);
    screen->StartCoroutine(screen->ReturnToResults());
    engine->Step(kFrame);  // the second build, 0.75 s after the first
    EXPECT_EQ(screen->presentationState, RunResultsScreen::kPresenting);
    test::StepFrames(*engine, 90);  // past the first build's two seconds
    EXPECT_EQ(screen->presentationState, RunResultsScreen::kPresenting) << "its own timer only";
    test::StepFrames(*engine, 120);  // past the second build's two seconds and the count's one
    EXPECT_EQ(screen->presentationState, RunResultsScreen::kPresented);
    EXPECT_EQ(Text(screen->scoreText), "45,141");
}

TEST_F(RunResultsScreenTest, PostRunSceneShowsTheRecordedRunAndPaysNothing) {
    StartRun(true);
    EndRun();
    test::StepFrames(*engine, 3);
    ASSERT_EQ(Balance(), 520);

    // The preview is the vehicle the run drives: a stored index outside 0..15 reads as vehicle 6
    // for both.
    struct Case {
        int vehicle;
        int shown;
    };
    for (const Case c : {Case{3, 3}, Case{16, 6}, Case{-1, 6}}) {
        SCOPED_TRACE(c.vehicle);
        engine->prefs().SetInt(keys::SelectedVehicleIndex.name, c.vehicle);
        engine->scene().LoadLevel(ids::PostRunScene);
        test::StepFrames(*engine, 2);
        ASSERT_EQ(engine->scene().loadedLevelName(), ids::PostRunScene);
        RunResultsScreen* post = RunResultsScreen::Find(engine->scene());
        ASSERT_NE(post, nullptr);
        EXPECT_EQ(post->presentationState, RunResultsScreen::kPresenting);
        ASSERT_TRUE(post->previewModel);
        ASSERT_NE(post->previewModel->parent(), nullptr);
        EXPECT_EQ(post->previewModel->parent()->gameObject().name,
                  ids::VehiclePrefabs[static_cast<size_t>(c.shown)]);
        EXPECT_EQ(PrefAccess(engine->prefs()).SelectedVehicleIndex(), c.shown)
            << "as the run reads it";
        test::StepFrames(*engine, 60);
        EXPECT_EQ(Text(post->scoreText), "45,141");
        EXPECT_EQ(Text(post->distanceText), "1001 m");
        EXPECT_EQ(Text(post->coinsText), "20");
        EXPECT_EQ(Text(post->multiplierText), "x41");
        test::StepFrames(*engine, 60);
        EXPECT_EQ(post->presentationState, RunResultsScreen::kPresented);
    }
    EXPECT_EQ(Balance(), 520);
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(banners, 1);
    EXPECT_EQ(engine->prefs().GetInt(keys::RunsPlayed.name), 1);
}

TEST_F(RunResultsScreenTest, AchievementRowsFillAndTheMultiplierCountsToTheEarnedFlags) {
    StartRun(false);
    // Two items: the first earned (the next goal is the second), the run began at 10.
    std::vector<Handle<GameObject>> items;
    for (int i = 0; i < 2; ++i) {
        GameObject& o = engine->scene().CreateObject("Item" + std::to_string(i));
        auto* item = o.AddComponent<AchievementItem>();
        item->title = "Title " + std::to_string(i);
        item->description = "Description " + std::to_string(i);
        item->prefKey = "TestFlag" + std::to_string(i);
        items.emplace_back(&o);
    }
    engine->prefs().SetInt("TestFlag0", 1);
    tracker->achievementItems = items;
    tracker->shownItemA = items[0];
    tracker->shownItemB = tracker->shownItemC = Handle<GameObject>();  // the scene's are replaced
    tracker->scoreMultiplier = 10;

    screen->StartCoroutine(screen->ShowAchievementRows());
    EXPECT_EQ(screen->rowStateA, 1);
    EXPECT_EQ(screen->rowStateB, 0);  // no item shown in B
    ASSERT_TRUE(screen->rowTitleA);
    EXPECT_EQ(screen->rowTitleA->text(), "Title 0");
    EXPECT_EQ(Text(screen->nextGoalRowA->Find(ids::RowChildB)), "Title 1");
    EXPECT_EQ(Text(screen->nextGoalRowB->Find(ids::RowChildB)), "");  // none left for B
    EXPECT_EQ(screen->multiplierCountText->text(), "x10");

    test::StepFrames(*engine, 45);  // 0.75 s: past the wait and the first step
    EXPECT_EQ(screen->multiplierCountText->text(), "x11");
    EXPECT_GT(screen->multiplierCountText->transform().localScale().x,
              RunResultsScreen::kMultiplierRestScale);
    test::StepFrames(*engine, 60);  // rows start 0.8 s after the routine; the icon is set by now
    EXPECT_EQ(screen->rowStateA, 2);
    EXPECT_EQ(screen->multiplierCountText->text(), "x11");  // a single step
}

}  // namespace
}  // namespace sb
