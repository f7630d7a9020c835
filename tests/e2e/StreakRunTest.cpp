// Runs the built `switchback` executable headless on the game's RunScene, whose test road carries
// two coin objects and six pickups (32 meter points by x 60) and then a trail of four coin
// objects and twelve three-coin pickups (x 200..238) that overflows the streak meter once.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "e2e/E2eFiles.h"

#include "platform/core/Json.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

class StreakRunTest : public ::testing::Test {
protected:
    // The dump after `seconds` of RunScene, in a fresh data directory.
    Json RunFor(const std::string& seconds) {
        const fs::path dump = dir / ("dump-" + seconds + ".json");
        const std::string command = std::string("'") + SB_BINARY + "' --headless --content '" +
                                    SB_CONTENT_DIR +
                                    "' --scene RunScene --set RunIntroStep=6 --seconds " + seconds +
                                    " --dump '" + dump.string() + "' --data-dir '" +
                                    (dir / ("data-" + seconds)).string() + "' >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        std::ifstream in(dump);
        std::ostringstream text;
        text << in.rdbuf();
        return Json::parse(text.str());
    }

    static const Json& Component(const Json& dump, const std::string& path, const char* type) {
        for (const Json& o : dump["objects"]) {
            if (o["path"] == path) return o["components"][type];
        }
        ADD_FAILURE() << "no object " << path;
        static const Json none = Json::object();
        return none;
    }

    e2e::TempDir tmp{"sb-streak"};
    const fs::path& dir = tmp.path();
};

TEST_F(StreakRunTest, ATrailOfPickupsFillsTheMeterAndRaisesAStage) {
    // x 120: the first coins and pickups are in; the meter fills and makes particles.
    Json early = RunFor("4");
    const Json& meter = Component(early, "/StreakMeterObject", "StreakMeter");
    EXPECT_EQ(meter["meter"], 32);
    EXPECT_NEAR(meter["particleLimit"].get<double>(), 1.08 - 0.85 * 0.32, 1e-5);
    int particles = 0;
    for (const Json& o : early["objects"]) {
        const std::string path = o["path"];
        if (path.starts_with("/StreakMeterObject/ParticleParentObject/")) ++particles;
    }
    EXPECT_GT(particles, 0);
    EXPECT_EQ(Component(early, "/StreakDisplayObject", "StreakBonusDisplay")["stage"], 0);
    EXPECT_EQ(Component(early, "/ScoreTrackerObject", "ScoreAndAchievements")["bonusPoints"],
              2 * 50);

    // x 270: past the trail; 32 + 40 + 36 points overflowed once at 102 and left 6.
    Json late = RunFor("9");
    EXPECT_EQ(Component(late, "/StreakMeterObject", "StreakMeter")["meter"], 6);
    const Json& display = Component(late, "/StreakDisplayObject", "StreakBonusDisplay");
    EXPECT_EQ(display["stage"], 1);
    EXPECT_EQ(display["show2"], true);
    EXPECT_EQ(display["pulseState"], 1);  // the bonus text still flies
    EXPECT_EQ(Component(late, "/StreakDisplayObject/BonusTextFrame/BonusText", "TextMesh")["text"],
              "100");
    EXPECT_EQ(Component(late, "/StreakDisplayObject/Flame2", "MeshRenderer")["enabled"], true);
    // Six coin objects at 50 and the stage's 100.
    EXPECT_EQ(Component(late, "/ScoreTrackerObject", "ScoreAndAchievements")["bonusPoints"],
              6 * 50 + 100);
}

}  // namespace
}  // namespace sb
