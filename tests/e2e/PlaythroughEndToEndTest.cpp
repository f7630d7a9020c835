// The whole game as a player meets it, through the built `switchback` executable and nothing but
// the game's own buttons: tests/data/playthrough.input (written by scripts/make_playthrough.py)
// starts a fresh profile, plays the intro run to its end, goes to the main menu, plays a normal
// run with a crash, a second chance and a second crash, collects the missions panel, opens the
// shop from the results and buys the selected upgrade, leaves, opens the missions board from the
// menu and comes back, and starts a second run. The run is exactly the command a person types
// (no --scene, no --set, default network).
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/E2eFiles.h"
#include "e2e/E2eRun.h"

#include "platform/core/Json.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

constexpr int kUpgradePriceAtLevel0 = 250;
constexpr int kFirstLaunchSecondChances = 3;

// How long the script plays, from its last comment ("... ends at N s").
int ScriptSeconds(const fs::path& script) {
    const std::string text = e2e::ReadAll(script);
    std::smatch m;
    if (!std::regex_search(text, m, std::regex(R"(ends at (\d+) s)"))) return 0;
    return std::stoi(m[1]);
}

TEST(PlaythroughEndToEnd, AFreshProfileReachesEveryScreenThroughTheGamesOwnButtons) {
    const fs::path script = fs::path(SB_TEST_DATA_DIR) / "playthrough.input";
    const int seconds = ScriptSeconds(script);
    ASSERT_GT(seconds, 0) << script << " names no length";
    const e2e::TempDir tmp("sb-playthrough-e2e");
    const fs::path data = tmp.path() / "data";
    const e2e::Played p = e2e::Play(
        tmp.path(), data, {"--input", script.string(), "--seconds", std::to_string(seconds)});
    ASSERT_TRUE(p.ok()) << p.failure();

    EXPECT_EQ(p.Levels(),
              (std::vector<std::string>{
                  "StartupScene", "MainMenuScene", "SceneForAction22", "RunScene",  // the intro run
                  "MainMenuScene",                   // Menu, on its results
                  "SceneForAction22", "RunScene",    // a normal run
                  "MenuReturnScene",                 // Shop, on its results
                  "PostRunScene",                    // Back, to the results
                  "MainMenuScene",                   // Menu
                  "MissionsScene", "MainMenuScene",  // Missions and Back
                  "SceneForAction22", "RunScene",    // the second run
              }));
    EXPECT_EQ(p.LogLines("error"), std::vector<std::string>{});

    int earned = 0;
    for (const std::string& message : p.LogLines("info")) {
        std::smatch m;
        if (std::regex_match(message, m, std::regex(R"(Run coins banked: (\d+))")))
            earned += std::stoi(m[1]);
    }
    const Json prefs = e2e::SavedPrefs(data);
    EXPECT_EQ(prefs["RunIntroStep"], 6);  // the lessons are done
    EXPECT_EQ(prefs["RunsPlayed"], 2);    // the second run has only started
    EXPECT_EQ(prefs["SecondChanceCount"], kFirstLaunchSecondChances - 1);
    EXPECT_EQ(prefs["ShieldLevel"], 1);  // the shop's selected upgrade, bought once
    EXPECT_GT(earned, kUpgradePriceAtLevel0);
    EXPECT_EQ(prefs["CoinBalance"], earned - kUpgradePriceAtLevel0);
}

}  // namespace
}  // namespace sb
