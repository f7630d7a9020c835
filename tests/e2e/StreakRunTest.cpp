// Runs the built `switchback` executable headless on the game's RunScene with the bot: the coins
// and pickups of the endless road's first pieces fill the streak meter in the first seconds and
// overflow it once by 12 s (seed 1).

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "e2e/E2eFiles.h"
#include "e2e/E2eRun.h"

#include "platform/core/Json.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

class StreakRunTest : public ::testing::Test {
protected:
    // The dump after `seconds` of RunScene, in a fresh data directory.
    Json RunFor(const std::string& seconds) {
        const e2e::Played p = e2e::Play(
            dir / ("run-" + seconds), dir / ("data-" + seconds),
            {"--scene", "RunScene", "--bot", "--set", "RunIntroStep=6", "--seconds", seconds});
        EXPECT_TRUE(p.ok()) << p.failure();
        return p.dump;
    }

    static const Json& Component(const Json& dump, const std::string& path, const char* type) {
        if (const Json* c = e2e::FindComponent(dump, path, type)) return *c;
        ADD_FAILURE() << "no " << type << " on " << path;
        static const Json none = Json::object();
        return none;
    }

    e2e::TempDir tmp{"sb-streak"};
    const fs::path& dir = tmp.path();
};

TEST_F(StreakRunTest, TheRoadsPickupsFillTheMeterAndRaiseAStage) {
    // 4 s: the first coins and pickups are in; the meter fills and makes particles.
    Json early = RunFor("4");
    const int filled = Component(early, "/StreakMeterObject", "StreakMeter")["meter"].get<int>();
    EXPECT_GT(filled, 20);
    EXPECT_LT(filled, 100);
    EXPECT_NEAR(
        Component(early, "/StreakMeterObject", "StreakMeter")["particleLimit"].get<double>(),
        1.08 - 0.85 * filled / 100.0, 1e-5);
    int particles = 0;
    for (const Json& o : early["objects"]) {
        const std::string path = o["path"];
        if (path.starts_with("/StreakMeterObject/ParticleParentObject/")) ++particles;
    }
    EXPECT_GT(particles, 0);
    EXPECT_EQ(Component(early, "/StreakDisplayObject", "StreakBonusDisplay")["stage"], 0);
    const int earlyBonus =
        Component(early, "/ScoreTrackerObject", "ScoreAndAchievements")["bonusPoints"].get<int>();
    EXPECT_EQ(earlyBonus % 50, 0) << "coin objects only";

    // 12 s: the meter overflowed once (what is left is below 100) and raised stage 1.
    Json late = RunFor("12");
    EXPECT_LT(Component(late, "/StreakMeterObject", "StreakMeter")["meter"].get<int>(), 100);
    const Json& display = Component(late, "/StreakDisplayObject", "StreakBonusDisplay");
    EXPECT_EQ(display["stage"], 1);
    EXPECT_EQ(display["show2"], true);
    EXPECT_EQ(display["pulseState"], 1);  // the bonus text still flies
    EXPECT_EQ(Component(late, "/StreakDisplayObject/BonusTextFrame/BonusText", "TextMesh")["text"],
              "100");
    EXPECT_EQ(Component(late, "/StreakDisplayObject/Flame2", "MeshRenderer")["enabled"], true);
    // Coin objects at 50 each and the stage's 100.
    const int lateBonus =
        Component(late, "/ScoreTrackerObject", "ScoreAndAchievements")["bonusPoints"].get<int>();
    EXPECT_GE(lateBonus, earlyBonus + 100);
    EXPECT_EQ((lateBonus - 100) % 50, 0);
}

}  // namespace
}  // namespace sb
