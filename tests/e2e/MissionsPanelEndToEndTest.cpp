// A whole run of RunScene through the built `switchback` executable that earns awards (a first
// run: an empty data folder), so the missions panel follows the crash at about 6 s. Below the
// mission rows the panel lists the run's two achievements (a score above 2, a coin picked up),
// whose flying icons raise the shown multiplier from 10 to 12. Scripted taps on the panel's menu
// button (the first touch is the pointer and holds the press button) first collect the waiting
// mission row, if there is one, and then bring the results, which report the score exactly
// once; the run's coins are banked once, when the run ends, before the panel.

#include <ctime>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/E2eFiles.h"
#include "e2e/E2eRun.h"

#include "platform/core/Json.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// Where the panel's camera shows the menu button on the 640 × 960 headless screen.
constexpr const char* kButtonPixel = "320 163";
// Game seconds of the two taps: the panel is up 2.3 s after the crash at 5.95 s.
constexpr double kFirstTap = 11.0;
constexpr double kSecondTap = 17.0;

// The stored date-time form, local time, `hoursAgo` before now.
std::string LocalDateHoursAgo(int hoursAgo) {
    const std::time_t at = std::time(nullptr) - hoursAgo * 3600;
    std::tm local{};
    localtime_r(&at, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
    return text;
}

struct Outcome {
    std::vector<double> bankedAt;  // game seconds of each "Run coins banked" line
    int reports = 0;
    double reportedAt = -1.0;  // game seconds of the (last) score report
    int coins = -1;            // the run's coins (the player's count)
    int savedBalance = -1;     // CoinBalance in the saved file
    int presentationState = 0;
    int shownMultiplier = 0;       // the panel's MissionsList
    std::vector<Json> bannerRows;  // RewardBanner of each listed row of the panel, top first
};

class MissionsPanelEndToEnd : public ::testing::Test {
protected:
    Outcome Run(const std::string& sets) {
        // Without steering the run ends at the endless road's first turn (crash at 5.95 s), past
        // the first pieces' coins.
        std::ostringstream taps;
        taps << kFirstTap << " tap " << kButtonPixel << "\n"
             << kSecondTap << " tap " << kButtonPixel << "\n";
        const e2e::Played p = e2e::Play(
            dir, dir / "data",
            e2e::Words("--scene RunScene --set RunIntroStep=6 --seconds 21 " + sets), taps.str());
        Outcome out;
        EXPECT_TRUE(p.ok()) << p.failure();
        for (const Json& line : p.trace) {
            if (line["kind"] == "log" &&
                line["message"].get<std::string>().starts_with("Run coins banked"))
                out.bankedAt.push_back(line["t"].get<double>());
            if (line["kind"] == "service" && line["call"] == "ReportScore") {
                ++out.reports;
                out.reportedAt = line["t"].get<double>();
            }
        }
        for (const Json& o : p.dump["objects"]) {
            if (o["path"] == "/PlayerObject")
                out.coins = o["components"]["PlayerRunController"]["coins"];
            if (o["path"] == "/ResultsScreenObject" && o["components"].contains("RunResultsScreen"))
                out.presentationState = o["components"]["RunResultsScreen"]["presentationState"];
            if (o["path"] == "/MissionsListObject/BannerRowName")
                out.bannerRows.push_back(o["components"]["RewardBanner"]);
            if (o["path"] == "/MissionsListObject")
                out.shownMultiplier = o["components"]["MissionsList"]["shownMultiplier"];
        }
        out.savedBalance = e2e::SavedPrefs(dir / "data")["CoinBalance"];
        return out;
    }

    e2e::TempDir tmp{"sb-missions-e2e"};
    const fs::path& dir = tmp.path();
};

TEST_F(MissionsPanelEndToEnd, AFirstRunLeavesThePanelForTheResultsAtTheFirstTap) {
    const Outcome out = Run("");
    // Only the two achievement rows, each shown on its own before the tap: nothing to collect.
    ASSERT_EQ(out.bannerRows.size(), 2u);
    for (const Json& row : out.bannerRows) {
        EXPECT_EQ(row["hasCountDown"], false);
        EXPECT_EQ(row["shown"], true);
    }
    EXPECT_EQ(out.shownMultiplier, 12);
    // The coins when the run ends (before the panel), the report once the results show.
    ASSERT_EQ(out.bankedAt.size(), 1u);
    EXPECT_LT(out.bankedAt[0], kFirstTap);
    EXPECT_EQ(out.reports, 1);
    EXPECT_GT(out.reportedAt, kFirstTap);
    EXPECT_LT(out.reportedAt, kFirstTap + 1.0);
    EXPECT_EQ(out.presentationState, 2);
    ASSERT_GT(out.coins, 0);
    EXPECT_EQ(out.savedBalance, out.coins);
}

TEST_F(MissionsPanelEndToEnd, TheFirstTapCollectsTheMissionRowAndTheSecondBringsTheResults) {
    // An open weekly set whose first mission (score 10) the run completes; slots 2 and 3 unused.
    const Outcome out = Run("--set 'WeeklyMissionsDate=string:" + LocalDateHoursAgo(1) +
                            "' --set WeeklyMissionRow1=1 --set WeeklyMissionTarget1=10"
                            " --set WeeklyMissionRow2=0 --set WeeklyMissionRow3=0");
    // The mission row on top, then the two achievement rows it held back until collected.
    ASSERT_EQ(out.bannerRows.size(), 3u);
    EXPECT_EQ(out.bannerRows[0]["hasCountDown"], true);
    EXPECT_EQ(out.bannerRows[0]["shown"], true) << "counted down";
    EXPECT_EQ(out.bannerRows[0]["countValue"], 0);
    for (size_t i = 1; i < out.bannerRows.size(); ++i) {
        EXPECT_EQ(out.bannerRows[i]["shown"], true);
        EXPECT_GT(out.bannerRows[i]["showStartTime"].get<double>(), kFirstTap);
    }
    EXPECT_EQ(out.shownMultiplier, 12);
    ASSERT_EQ(out.bankedAt.size(), 1u);
    EXPECT_LT(out.bankedAt[0], kFirstTap);
    EXPECT_EQ(out.reports, 1);
    EXPECT_GT(out.reportedAt, kSecondTap) << "the results wait for the second tap";
    EXPECT_LT(out.reportedAt, kSecondTap + 1.0);
    EXPECT_EQ(out.presentationState, 2);
    ASSERT_GT(out.coins, 0);
    EXPECT_EQ(out.savedBalance, 1500 + out.coins);  // the weekly reward and the run's coins
}

}  // namespace
}  // namespace sb
