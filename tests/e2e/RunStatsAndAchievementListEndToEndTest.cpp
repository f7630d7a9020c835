// The built binary, headless, on the game's content: the pause screen's "run so far" panel shows
// the run at the moment of the pause, and the main menu's achievement list (screen B) scrolls
// by drags within its range and closes back to the menu's mode.

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "e2e/E2eFiles.h"
#include "e2e/E2eRun.h"

#include "platform/core/Json.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

class RunStatsAndListEndToEndTest : public ::testing::Test {
protected:
    // Runs `scene` for `seconds` under `script`; the dump (null on failure).
    Json Play(const std::string& scene, const std::string& script, const std::string& seconds,
              const std::string& name, const std::string& extra = "") {
        const e2e::Played p = e2e::Play(dir / name, dir / name / "data",
                                        e2e::Words("--set RunIntroStep=6 --scene " + scene +
                                                   " --seconds " + seconds + " " + extra),
                                        script);
        return p.ok() ? p.dump : Json();
    }

    // The object whose path ends with `suffix` (null when there is none).
    static Json Object(const Json& dump, const std::string& suffix) {
        for (const Json& o : dump["objects"]) {
            const std::string path = o["path"];
            if (path.size() >= suffix.size() &&
                path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
                return o;
        }
        return Json();
    }
    static std::string Text(const Json& dump, const std::string& suffix) {
        const Json o = Object(dump, suffix);
        return o.is_null() ? "<none>" : o["components"]["TextMesh"]["text"].get<std::string>();
    }

    e2e::TempDir tmp{"sb-stats-list"};
    const fs::path& dir = tmp.path();
};

// Items 0 and 1 earned beforehand: multiplier 12, next goal item 2. The pause at 3 s freezes the
// run (time scale 0.0001), so the tracker's figures at the end are those the panel read.
TEST_F(RunStatsAndListEndToEndTest, PauseScreenShowsTheRunSoFar) {
    const Json dump = Play("RunScene", "3.0 tap 620 40\n", "5", "pause",
                           "--set RunIntroStep=6 --set AchDistance500=1 --set AchCoins100=1");
    ASSERT_FALSE(dump.is_null());
    const Json tracker = Object(dump, "/ScoreTrackerObject")["components"]["ScoreAndAchievements"];
    const Json player = Object(dump, "/PlayerObject")["components"]["PlayerRunController"];
    const std::string panel = "/PauseScreenObject/RunSoFarPanel/";
    const double score = tracker["score"], distance = tracker["distance"];
    ASSERT_GT(score, 1.0);
    EXPECT_NEAR(std::stod(Text(dump, panel + "ScoreValue")), std::floor(score), 1.0);
    EXPECT_EQ(Text(dump, panel + "DistanceValue"),
              std::to_string(static_cast<int>(std::floor(distance))) + " m");
    EXPECT_EQ(Text(dump, panel + "CoinsValue"), std::to_string(player["coins"].get<int>()));
    EXPECT_EQ(Text(dump, panel + "MultiplierValue"), "x12");
    EXPECT_EQ(Text(dump, panel + "NextGoalPanel/AchievementTitleChild"), "First Points");
}

// Achievements at 2 s; six strokes up the list (each about 11 units), six down, Close at 11 s.
TEST_F(RunStatsAndListEndToEndTest, MenuListScrollsWithinItsRangeAndCloses) {
    std::ostringstream script;
    script << "2.0 tap 531 226\n";
    auto strokes = [&](double start, int from, int to) {
        for (int i = 0; i < 6; ++i) {
            const double t = start + 0.4 * i;
            script << t << " touch-down 300 " << from << "\n";
            for (int k = 1; k <= 3; ++k)
                script << t + 0.05 * k << " touch-move 300 " << from + (to - from) * k / 3 << "\n";
            script << t + 0.2 << " touch-up 300 " << to << "\n";
        }
    };
    strokes(3.0, 150, 810);
    strokes(6.6, 810, 150);
    script << "11.0 tap 506 72\n";
    struct Case {
        const char* seconds;
        double anchorY;  // < 0: screen B is gone
        int mode;
    };
    for (const Case& c : {Case{"6.5", 61.64, 2}, Case{"10.5", 6.84, 2}, Case{"12", -1, 5}}) {
        SCOPED_TRACE(c.seconds);
        const Json dump =
            Play("MainMenuScene", script.str(), c.seconds, std::string("list") + c.seconds);
        ASSERT_FALSE(dump.is_null());
        EXPECT_EQ(Object(dump, "/SceneControllerObject")["components"]["SceneController"]["mode"],
                  c.mode);
        const Json anchor = Object(dump, "/AchievementListAnchor");
        if (c.anchorY < 0) {
            EXPECT_TRUE(anchor.is_null());
            continue;
        }
        ASSERT_FALSE(anchor.is_null());
        EXPECT_NEAR(anchor["position"][1].get<double>(), c.anchorY, 1e-3);
        const Json list = Object(dump, "/AchievementListAnchor/AchievementList");
        EXPECT_EQ(list["components"]["AchievementList"]["rowCount"], 31);
    }
}

}  // namespace
}  // namespace sb
