// The whole game as a player meets it, through the built `switchback` executable and nothing but
// the game's own buttons: tests/data/playthrough.input (written by scripts/make_playthrough.py)
// starts a fresh profile, plays the intro run to its end, goes to the main menu, plays a normal
// run with a crash, a second chance and a second crash, collects the missions panel, opens the
// shop from the results and buys the selected upgrade, leaves, opens the missions board from the
// menu and comes back, and starts a second run. The run is exactly the command a person types
// (no --scene, no --set, default network).
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/E2eFiles.h"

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
    e2e::TempDir tmp{"sb-playthrough-e2e"};
    const fs::path& dir = tmp.path();
    const std::string command =
        std::string(SB_BINARY) + " --headless --content '" + SB_CONTENT_DIR + "' --data-dir '" +
        (dir / "data").string() + "' --input '" + script.string() + "' --seconds " +
        std::to_string(seconds) + " --trace '" + (dir / "t.jsonl").string() + "' --dump '" +
        (dir / "d.json").string() + "' >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;

    const std::vector<Json> trace = e2e::ReadJsonLines(dir / "t.jsonl");
    std::vector<std::string> levels, errors;
    int earned = 0;
    for (const Json& line : trace) {
        if (line["kind"] == "level") levels.push_back(line["name"]);
        if (line["kind"] != "log") continue;
        const std::string message = line["message"];
        if (line["level"] == "error") errors.push_back(message);
        std::smatch m;
        if (std::regex_search(message, m, std::regex(R"(^Run coins banked: (\d+)$)")))
            earned += std::stoi(m[1]);
    }
    EXPECT_EQ(levels,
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
    EXPECT_EQ(errors, std::vector<std::string>{});

    const Json prefs = e2e::ReadJson(dir / "d.json")["prefs"];
    EXPECT_EQ(prefs["RunIntroStep"], 6);  // the lessons are done
    EXPECT_EQ(prefs["RunsPlayed"], 2);    // the second run has only started
    EXPECT_EQ(prefs["SecondChanceCount"], kFirstLaunchSecondChances - 1);
    EXPECT_EQ(prefs["ShieldLevel"], 1);  // the shop's selected upgrade, bought once
    EXPECT_GT(earned, kUpgradePriceAtLevel0);
    EXPECT_EQ(prefs["CoinBalance"], earned - kUpgradePriceAtLevel0);
}

}  // namespace
}  // namespace sb
