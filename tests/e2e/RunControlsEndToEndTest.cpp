// The built binary plays RunScene of the game's content headless under an input script: a swipe
// up jumps, a tap in the pause corner pauses, the pause screen's Leave leaves the run, and the
// same script gives the same dump twice.

#include <cmath>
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

class RunControlsEndToEndTest : public ::testing::Test {
protected:
    // Runs RunScene for `seconds` with `script`; returns the dump's text ("" on failure).
    std::string Play(const std::string& script, const char* seconds, const std::string& name,
                     const std::string& extra = "") {
        const e2e::Played p =
            e2e::Play(dir / name, dir / name / "data",
                      e2e::Words("--scene RunScene --set RunIntroStep=6 --seconds " +
                                 std::string(seconds) + " " + extra),
                      script);
        return p.ok() ? e2e::ReadAll(dir / name / "dump.json") : "";
    }

    static const Json& Component(const Json& dump, const std::string& path, const char* type) {
        if (const Json* c = e2e::FindComponent(dump, path, type)) return *c;
        throw std::runtime_error("no " + std::string(type) + " on " + path);
    }

    e2e::TempDir tmp{"sb-controls"};
    const fs::path& dir = tmp.path();
};

TEST_F(RunControlsEndToEndTest, SwipeUpJumpsAndTheSameScriptGivesTheSameDump) {
    const std::string script = "# a jump one second into the run\n1.0 swipe up\n";
    const std::string first = Play(script, "2.5", "a");
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(Play(script, "2.5", "b"), first);

    const Json dump = Json::parse(first);
    EXPECT_EQ(Component(dump, "/PlayerObject", "PlayerRunController")["jumps"], 1);
    EXPECT_EQ(Component(dump, "/SceneControllerObject", "SceneController")["mode"], 1);
    const Json none = Json::parse(Play("", "2.5", "c"));
    EXPECT_EQ(Component(none, "/PlayerObject", "PlayerRunController")["jumps"], 0);
}

// The HUD's score and coin texts follow the run (past the road's first coins).
TEST_F(RunControlsEndToEndTest, TheHudShowsTheRunsScoreAndCoinCount) {
    const Json dump = Json::parse(Play("", "8", "hud"));
    const Json& tracker = Component(dump, "/ScoreTrackerObject", "ScoreAndAchievements");
    const Json& director = Component(dump, "/DirectorObject", "RunDirector");
    ASSERT_EQ(tracker["scoreText"], "/HudScoreText");
    ASSERT_EQ(director["coinText"], "/HudCoinText");
    const int coins = Component(dump, "/PlayerObject", "PlayerRunController")["coins"];
    EXPECT_GT(coins, 0);
    EXPECT_EQ(Component(dump, "/HudCoinText", "TextMesh")["text"], std::to_string(coins));
    const auto score = static_cast<long long>(std::ceil(tracker["score"].get<double>()));
    EXPECT_GT(score, 0);
    EXPECT_EQ(Component(dump, "/HudScoreText", "TextMesh")["text"], std::to_string(score));
}

TEST_F(RunControlsEndToEndTest, PauseCornerTapShowsThePauseScreen) {
    const Json dump = Json::parse(Play("1.0 tap 638 1\n", "2", "p"));
    EXPECT_LT(dump["timeScale"].get<double>(), 0.001);
    const Json& flow =
        Component(dump, "/ControlRootObject/FlowControllerChild", "RunFlowController");
    EXPECT_EQ(flow["pauseScreen"], "/PauseCameraObject/PauseScreenObject");
    EXPECT_EQ(Component(dump, "/SceneControllerObject", "SceneController")["mode"], 2);
}

// Leave on the pause screen leaves the paused run for the menu's return scene, through the
// loader scene on older devices; the next scene runs at full speed and knows the run was left.
TEST_F(RunControlsEndToEndTest, LeaveLeavesThePausedRun) {
    struct Case {
        const char* extra;
        std::vector<std::string> levels;
    };
    const Case cases[] = {
        {"", {"MenuReturnScene"}},
        {"--device-generation 8", {"MenuReturnLoaderScene", "MenuReturnScene"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "leave" + std::to_string(n++);
        const std::string played = Play("1.0 tap 638 1\n3.0 tap 320 147\n", "4", name, c.extra);
        ASSERT_FALSE(played.empty()) << c.extra;
        const Json dump = Json::parse(played);
        EXPECT_EQ(dump["timeScale"].get<double>(), 1.0) << c.extra;
        EXPECT_EQ(dump["level"], c.levels.back());
        EXPECT_EQ(dump["prefs"]["LeftRunSceneFlag"], 1);
        std::vector<std::string> levels;
        for (const Json& line : e2e::ReadJsonLines(dir / name / "trace.jsonl"))
            if (line["kind"] == "level" && line["name"] != "RunScene")
                levels.push_back(line["name"]);
        EXPECT_EQ(levels, c.levels) << c.extra;
    }
}

// The road bot's swipes (touches queued into the same input path) take the endless road's turns
// and clear its content; the same run without swipes crashes or falls off early. A script of
// fixed swipe times cannot replay the road: its tile content is drawn from the shared random
// source, whose draws shift with every change of timing.
TEST_F(RunControlsEndToEndTest, TimedSwipesTakeTheTurnsAndNoSwipesFallAtTheFirst) {
    const std::string seed = "--seed 7 --set SecondChanceCount=0";
    const std::string played = Play("", "100", "turns", seed + " --bot");
    ASSERT_FALSE(played.empty());
    const Json playedDump = Json::parse(played);
    const Json& run = Component(playedDump, "/PlayerObject", "PlayerRunController");
    EXPECT_FALSE(run["crashed"].get<bool>());
    EXPECT_GE(run["jumps"].get<int>(), 1);
    EXPECT_GT(run["coinPickups"].get<int>(), 0);
    EXPECT_GT(run["coins"].get<int>(), 0);
    // 28 at the start, one speed step at every turn.
    EXPECT_GT(run["speed"].get<float>(), 40.0f);
    EXPECT_GT(run["distance"].get<float>(), 1500.0f);

    const std::string idle = Play("", "60", "idle", seed);
    ASSERT_FALSE(idle.empty());
    const Json idleDump = Json::parse(idle);
    const Json& fell = Component(idleDump, "/PlayerObject", "PlayerRunController");
    EXPECT_TRUE(fell["crashed"].get<bool>());
    EXPECT_LT(fell["distance"].get<float>(), 700.0f);
}

}  // namespace
}  // namespace sb
