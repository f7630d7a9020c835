// A whole run of the game's RunScene through the built `switchback` executable: the vehicle
// drives without jumping, ducking or steering into the first obstacle of the endless road (or
// off it at its first turn), holds no second chance, and the run ends on the results screen.
// The five achievements such a run earns are stored beforehand, so the run earns none and the
// results follow at once (no missions panel first).

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/E2eFiles.h"
#include "e2e/E2eRun.h"

#include "platform/core/Json.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

TEST(RunResultsEndToEnd, ACrashWithoutSecondChanceEndsOnTheResultsScreen) {
    const e2e::TempDir tmp("sb-results-e2e");
    const fs::path& dir = tmp.path();
    const e2e::Played p =
        e2e::Play(dir, dir / "data",
                  e2e::Words("--scene RunScene --set RunIntroStep=6 --seconds 50 --set AchScore2=1 "
                             "--set AchCoinPickup1=1 --set AchDistance500=1 --set AchCoins100=1 "
                             "--set AchCrashedPickups3=1 --set CoinBalance=100"));
    ASSERT_EQ(p.exit.code, 0) << p.failure();

    int64_t reported = -1;
    int banners = 0;
    for (const Json& line : p.trace) {
        if (line["kind"] != "service") continue;
        if (line["call"] == "ReportScore") {
            EXPECT_EQ(reported, -1) << "a second report";
            reported = line["args"]["score"].get<int64_t>();
            EXPECT_EQ(line["args"]["leaderboardId"], "switchback.local.best_score");
        }
        if (line["call"] == "CreateBanner") {
            ++banners;
            EXPECT_EQ(line["args"]["position"], 5);
        }
    }
    EXPECT_GT(reported, 0);
    EXPECT_EQ(banners, 1);

    const Json& dump = p.dump;
    int coins = -1;
    bool presented = false;
    for (const Json& o : dump["objects"]) {
        if (o["path"] == "/PlayerObject") coins = o["components"]["PlayerRunController"]["coins"];
        if (o["path"] == "/ResultsScreenObject")
            presented = o["components"]["RunResultsScreen"]["presentationState"] >= 1;
    }
    EXPECT_TRUE(presented);
    ASSERT_GT(coins, 0);

    // The saved file, not only the final state: records, the banked coins and the multiplier.
    const Json saved = e2e::ReadJson(dir / "data" / "prefs.json")["values"];
    EXPECT_EQ(saved["CoinBalance"]["int"], 100 + coins);
    EXPECT_EQ(saved["BestScore"]["int"], reported);
    EXPECT_EQ(saved["BestCoins"]["int"], coins);
    EXPECT_GT(saved["BestDistance"]["int"].get<int>(), 0);
    EXPECT_EQ(saved["RunsPlayed"]["int"], 1);
    // 10 plus one per achievement earned: the five stored beforehand.
    EXPECT_EQ(saved["LastScoreMultiplier"]["int"], 15);
}

}  // namespace
}  // namespace sb
