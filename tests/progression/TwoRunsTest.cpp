// Two runs in one data directory, each in its own engine on the game's content, ended the way
// the results routine ends a run: RunRecorder::RecordRun, then
// ScoreAndAchievements::EvaluateAchievements, whose save is the one that stores the run.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestEngine.h"
#include "platform/core/FixedWallClock.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/Prefs.h"
#include "progression/MissionManager.h"
#include "progression/RunRecorder.h"
#include "progression/ScoreAndAchievements.h"
#include "run/PlayerRunController.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

namespace fs = std::filesystem;
using test::kFrame;

struct RunValues {
    float distance;
    int coins;
    int bonusPoints;
    int coinPickups;
    int powerUpPickups;
    int revives;
};

class TwoRunsTest : public ::testing::Test {
protected:
    void SetUp() override {
        tempDir = std::make_unique<test::TempDir>("sb-two-runs");
        dataDir = tempDir->path();
    }
    void TearDown() override { tempDir.reset(); }

    static DateTime Start() { return *DateTime::FromParts(2030, 3, 2, 9, 30); }

    std::unique_ptr<Engine> MakeEngine(DateTime now) {
        auto engine = std::make_unique<Engine>(
            EngineOptions{.contentDir = SB_CONTENT_DIR, .dataDir = dataDir, .quietLog = true});
        engine->SetClock(std::make_unique<FixedWallClock>(now));
        return engine;
    }

    // The start-up scene (with a missions screen's manager when asked), then RunScene with the
    // run's final values a minute later, ended as the results routine ends it. Returns the
    // multiplier the run's score used.
    int PlayRun(DateTime now, const RunValues& run, bool withMissionManager) {
        auto engine = MakeEngine(now);
        auto* clock = static_cast<FixedWallClock*>(&engine->clock());
        EXPECT_TRUE(engine->Start());
        if (withMissionManager)
            engine->scene().CreateObject("MissionsListObject").AddComponent<MissionManager>();
        engine->Step(kFrame);
        engine->scene().LoadLevel(ids::RunScene);
        test::StepFrames(*engine, 2);
        EXPECT_EQ(engine->scene().loadedLevelName(), ids::RunScene);

        GameObject* playerObject = engine->scene().Find(ids::PlayerObject);
        GameObject* trackerObject = engine->scene().Find(ids::ScoreTrackerObject);
        GameObject* recorderObject = engine->scene().Find(ids::RunRecorderObject);
        if (!playerObject || !trackerObject || !recorderObject) {
            ADD_FAILURE() << "the run scene lacks the player, the tracker or the recorder";
            return 0;
        }
        auto* player = playerObject->GetComponent<PlayerRunController>();
        auto* tracker = trackerObject->GetComponent<ScoreAndAchievements>();
        auto* recorder = recorderObject->GetComponent<RunRecorder>();
        player->setEnabled(false);  // the run has stopped
        player->distance = run.distance;
        player->coins = run.coins;
        player->coinPickups = run.coinPickups;
        player->powerUpPickups = run.powerUpPickups;
        player->revives = run.revives;
        tracker->bonusPoints = run.bonusPoints;
        clock->Advance(TimeSpan::FromMinutes(1));
        engine->Step(kFrame);  // the tracker takes the final values
        EXPECT_FLOAT_EQ(tracker->distance, run.distance);

        recorder->RecordRun();
        tracker->EvaluateAchievements();
        EXPECT_EQ(recorder->lastMultiplier, tracker->multiplierAfterRun);
        EXPECT_EQ(engine->log().errorCount(), 0);
        EXPECT_EQ(engine->log().warningCount(), 0);  // no debug switch is on in the scenes
        const int multiplier = tracker->scoreMultiplier;
        engine->Shutdown();
        return multiplier;
    }

    int32_t FileInt(std::string_view key) {
        Log log;
        log.SetStderrEnabled(false);
        return Prefs(dataDir / "prefs.json", log).GetInt(key);
    }

    std::unique_ptr<test::TempDir> tempDir;  // declared first: removed last
    fs::path dataDir;
};

TEST_F(TwoRunsTest, RecordsTotalsAndMissionStatisticsReachThePreferencesFile) {
    // Run 1: 10 × (812.5 + 5 × 130 + 300) = 17625; earns items 0, 1, 2 and 10.
    EXPECT_EQ(PlayRun(Start(), {812.5f, 130, 300, 13, 2, 0}, true), 10);
    EXPECT_EQ(FileInt(keys::LastScoreMultiplier), 14);
    EXPECT_EQ(FileInt(keys::BestScore), 17625);

    // Run 2, two hours later: 14 × (400.25 + 5 × 60 + 100) = 11203.5; earns item 15.
    EXPECT_EQ(PlayRun(Start() + TimeSpan::FromHours(2), {400.25f, 60, 100, 6, 1, 1}, false), 14);

    struct Expected {
        PrefKey key;
        int32_t value;
    };
    const Expected expected[] = {
        {keys::BestDistance, 812},
        {keys::BestScore, 17625},
        {keys::BestCoins, 130},
        {keys::TotalDistance, 1212},
        {keys::TotalCoins, 190},
        {keys::RunsPlayed, 2},
        {keys::LastScoreMultiplier, 15},
        // The daily mission drawn before run 1 was open for both runs.
        {keys::DailyStatScore, 28828},
        {keys::DailyStatDistance, 1212},
        {keys::DailyStatCoins, 190},
        {keys::DailyStatCoinPickups, 19},
        {keys::DailyStatPowerUpPickups, 3},
        {keys::WeeklyStatScore, 28828},
        {keys::WeeklyStatDistance, 1212},
        {keys::WeeklyStatCoins, 190},
        {keys::WeeklyStatCoinPickups, 19},
        {keys::WeeklyStatPowerUpPickups, 3},
        {keys::DailyMissionStep, 1},
        {keys::MissionDay, 1},
        {keys::AchDistance500, 1},
        {keys::AchCoins100, 1},
        {keys::AchScore2, 1},
        {keys::AchCoinPickup1, 1},
        {keys::AchRevive1, 1},
        {keys::AchNoCoins500, 0},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(FileInt(e.key), e.value) << e.key.name;
    for (int slot = 1; slot <= keys::kDailySlots; ++slot)
        EXPECT_GT(FileInt(keys::DailyMissionTarget.Key(slot)), 0) << slot;
    for (int slot = 1; slot <= keys::kWeeklySlots; ++slot)
        EXPECT_GT(FileInt(keys::WeeklyMissionTarget.Key(slot)), 0) << slot;
}

// The start-up scene's recorder outlives level loads; loading the start-up scene again leaves
// one recorder, the first.
TEST_F(TwoRunsTest, OneRecorderServesTheWholeGame) {
    auto engine = MakeEngine(Start());
    ASSERT_TRUE(engine->Start());
    engine->Step(kFrame);
    auto recorders = engine->scene().FindObjectsOfType<RunRecorder>();
    ASSERT_EQ(recorders.size(), 1u);
    RunRecorder* first = recorders.front();
    EXPECT_EQ(first->gameObject().name, ids::RunRecorderObject);
    for (std::string_view level : {ids::MainMenuScene, ids::StartupScene}) {
        SCOPED_TRACE(level);
        engine->scene().LoadLevel(level);
        test::StepFrames(*engine, 3);
        recorders = engine->scene().FindObjectsOfType<RunRecorder>();
        ASSERT_EQ(recorders.size(), 1u);
        EXPECT_EQ(recorders.front(), first);
    }
}

}  // namespace
}  // namespace sb
