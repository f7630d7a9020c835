// The built `switchback` executable driving the game's own RunScene with --bot: a short run that
// must last, and a soak whose scene and memory must not grow. The headless runner runs as fast as
// it can, so ten minutes of game time take a few seconds of wall time.

#include <filesystem>
#include <map>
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

std::vector<std::string> SplitCsv(const std::string& line) {
    std::vector<std::string> cells;
    std::stringstream s(line);
    for (std::string cell; std::getline(s, cell, ',');)
        cells.push_back(cell);
    return cells;
}

class BotRunTest : public ::testing::Test {
protected:
    // Runs RunScene headless with the bot, a fresh data directory and `args`.
    int Run(const std::vector<std::string>& args) {
        e2e::Args all{"--headless", "--scene",        "RunScene",   "--bot",
                      "--set",      "RunIntroStep=6", "--data-dir", (dir / "data").string()};
        all.insert(all.end(), args.begin(), args.end());
        const e2e::Exit exit = e2e::RunBinary(dir, all);
        err = exit.err;
        return exit.code;
    }
    std::string Path(const char* name) const { return (dir / name).string(); }

    // The stats table as rows of named cells.
    std::vector<std::map<std::string, double>> ReadStats(const std::string& file) {
        std::istringstream in(e2e::ReadAll(file));
        std::string line;
        std::vector<std::map<std::string, double>> rows;
        if (!std::getline(in, line)) return rows;
        const std::vector<std::string> header = SplitCsv(line);
        while (std::getline(in, line)) {
            const std::vector<std::string> cells = SplitCsv(line);
            EXPECT_EQ(cells.size(), header.size()) << line;
            std::map<std::string, double> row;
            for (size_t i = 0; i < cells.size() && i < header.size(); ++i)
                row[header[i]] = std::stod(cells[i]);
            rows.push_back(row);
        }
        return rows;
    }

    e2e::TempDir tmp{"sb-bot"};
    const fs::path& dir = tmp.path();
    std::string err;
};

// Swipes reach the vehicle only through the run controls of the scene controller; until RunScene
// carries them, the bot's swipes change nothing and the endless road's first turn stops every run.
bool RunSceneHasRunControls() {
    return e2e::ReadAll(fs::path(SB_CONTENT_DIR) / "scenes" / "RunScene.scene.json")
               .find("\"SceneController\"") != std::string::npos;
}

TEST_F(BotRunTest, ShortRunOutlastsFortySecondsWithoutSecondChances) {
    if (!RunSceneHasRunControls()) {
        GTEST_SKIP() << "pending: RunScene has no SceneController run controls yet, so the bot's "
                        "swipes turn into no move commands";
    }
    ASSERT_EQ(Run({"--seconds", "60", "--set", "SecondChanceCount=0", "--trace", Path("t.jsonl")}),
              0)
        << err;
    std::istringstream trace(e2e::ReadAll(Path("t.jsonl")));
    double firstCrash = 1e9;
    for (std::string line; std::getline(trace, line);) {
        Json event = Json::parse(line);
        if (event["kind"] == "crash") firstCrash = std::min(firstCrash, event["t"].get<double>());
    }
    EXPECT_GE(firstCrash, 40.0);
}

// The soak measures the scene's level over a run that lasts, not the bot's driving: seed 3 gives
// a road that the bot drives for the whole ten minutes. (On some roads it misses at high speed,
// e.g. two barrier rows one piece apart: seed 1 crashes at 383 s.)
TEST_F(BotRunTest, TenMinuteSoakKeepsObjectsAndMemoryLevel) {
    ASSERT_EQ(Run({"--seconds", "600", "--seed", "3", "--stats", Path("stats.csv")}), 0) << err;
    const auto rows = ReadStats(Path("stats.csv"));
    ASSERT_EQ(rows.size(), 10u);
    for (size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].at("minute"), static_cast<double>(i + 1));
        EXPECT_NEAR(rows[i].at("gameTime"), 60.0 * static_cast<double>(i + 1), 0.05);
        EXPECT_GT(rows[i].at("frames"), 3500.0);
        EXPECT_LE(rows[i].at("frameMedianMs"), rows[i].at("frameMaxMs"));
    }
    // The reference is minute 5: the road's tile content (trails, roadside objects) takes the first
    // minutes to reach its level.
    const auto& minute5 = rows[4];
    const auto& minute10 = rows[9];
#if defined(__SANITIZE_ADDRESS__)
    // The address sanitizer keeps freed memory in quarantine: resident memory says nothing there.
    const std::vector<const char*> columns{"objects"};
#else
    const std::vector<const char*> columns{"objects", "residentKiB"};
#endif
    for (const char* column : columns) {
        SCOPED_TRACE(column);
        EXPECT_GT(minute5.at(column), 0.0);
        EXPECT_LE(minute10.at(column), minute5.at(column) * 1.2);
        EXPECT_GE(minute10.at(column), minute5.at(column) * 0.8);
    }
}

// An intro run (a fresh player: RunIntroStep 0) places lesson 4's trails and lesson 5's boxes on
// the endless road at speed 28: each trail walker lays its trail ahead of the vehicle and balances
// its pool; a level-5 hit object throws three debris pieces 1.29 s after the contact, which are
// gone 4.5 s later.
TEST_F(BotRunTest, IntroLessonTrailsAndBoxesLayTrailsAndThrowDebris) {
    const std::vector<std::string> run{"--set", "RunIntroStep=0", "--set", "SecondChanceCount=0"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), run.begin(), run.end());
        return more;
    };
    ASSERT_EQ(Run(with({"--seconds", "80", "--trace", Path("t.jsonl")})), 0) << err;
    std::vector<Json> trails, hits;
    for (const Json& e : e2e::ReadJsonLines(Path("t.jsonl"))) {
        if (e["kind"] == "trail-end") trails.push_back(e);
        if (e["kind"] == "hit-debris") hits.push_back(e);
    }
    ASSERT_FALSE(trails.empty());
    for (const Json& trail : trails) {
        EXPECT_GE(trail["laid"].get<int>(), 15);
        EXPECT_EQ(trail["laid"].get<int>() + trail["paidBack"].get<int>(),
                  trail["taken"].get<int>());
    }
    ASSERT_FALSE(hits.empty());
    for (const Json& hit : hits) {
        EXPECT_EQ(hit["level"], 5);
        EXPECT_EQ(hit["groups"], 3);
    }

    // The first box's pieces before the next box is hit; none once the last box's are gone.
    const double firstThrow = hits.front()["t"].get<double>();
    const double lastContact = hits.back()["t"].get<double>() - 1.2864;
    auto piecesAt = [&](double seconds, const char* name) {
        const std::string dump = Path(name);
        EXPECT_EQ(Run(with({"--seconds", std::to_string(seconds), "--dump", dump})), 0) << err;
        int pieces = 0;
        const Json state = e2e::ReadJson(dump);
        for (const Json& o : state["objects"])
            pieces += o["path"] == "/HitDebrisPiece" ? 1 : 0;
        return pieces;
    };
    ASSERT_TRUE(hits.size() == 1 || hits[1]["t"].get<double>() > firstThrow + 0.5);
    EXPECT_EQ(piecesAt(firstThrow + 0.4, "d1.json"), 3);
    EXPECT_EQ(piecesAt(lastContact + 7.0, "d7.json"), 0);
}

TEST_F(BotRunTest, StatsFileThatCannotBeCreatedIsAUsageFault) {
    EXPECT_EQ(Run({"--frames", "1", "--stats", Path("missing/stats.csv")}), 2);
    EXPECT_NE(err.find("--stats"), std::string::npos) << err;
}

}  // namespace
}  // namespace sb
