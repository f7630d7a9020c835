// The built `switchback` executable on RunScene from a fresh data directory, which is an intro
// run: with the bot it plays the five lessons and goes on as a normal run; without it, the first
// crash reloads the scene once, with no results, no score report and no second chance spent.
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/E2eFiles.h"

#include "platform/core/Json.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

struct Played {
    std::vector<Json> trace;
    Json dump;
};

Played Play(const fs::path& dir, const std::string& args) {
    const std::string command = std::string("'") + SB_BINARY + "' --headless --content '" +
                                SB_CONTENT_DIR + "' --scene RunScene --data-dir '" +
                                (dir / "data").string() + "' --dump '" +
                                (dir / "dump.json").string() + "' --trace '" +
                                (dir / "trace.jsonl").string() + "' " + args + " >/dev/null 2>&1";
    const int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
    return {e2e::ReadJsonLines(dir / "trace.jsonl"), e2e::ReadJson(dir / "dump.json")};
}

const Json* Component(const Json& dump, const char* path, const char* type) {
    for (const Json& o : dump["objects"]) {
        if (o["path"] == path && o["components"].contains(type)) return &o["components"][type];
    }
    return nullptr;
}

// The director's hints in the order of the lessons, with the steps of the hint starters that the
// road's tiles carry between them (2 on lesson 1's three jumps, 7 on lesson 2's three duck gates):
// the endless road is under the vehicle from the start, so every queued lesson piece is built.
TEST(IntroRunEndToEnd, TheBotPlaysTheLessonsAndGoesOnAsANormalRun) {
    const e2e::TempDir tmp("sb-intro-e2e");
    const Played p = Play(tmp.path(), "--bot --seconds 100");
    std::vector<int> steps;
    double first = -1, last = -1;
    int crashes = 0;
    for (const Json& line : p.trace) {
        if (line["kind"] == "hint") {
            const int step = line["step"].get<int>();
            steps.push_back(step);
            if (first < 0) first = line["t"].get<double>();
            last = line["t"].get<double>();
        }
        if (line["kind"] == "crash") ++crashes;
    }
    EXPECT_EQ(steps,
              (std::vector<int>{1, 5, 2, 2, 2, 3, 6, 7, 7, 7, 3, 8, 15, 9, 3, 10, 3, 16, 3, 20}));
    EXPECT_NEAR(first, 4.5, 0.1);
    EXPECT_NEAR(last, 77.7, 0.3);
    EXPECT_EQ(crashes, 0);

    // A save in the frame of each lesson end (its hint 3), and the runner's at the end; the
    // lessons are done.
    std::vector<int> lessonEnds, saves;
    for (const Json& line : p.trace) {
        if (line["kind"] == "hint" && line["step"] == 3) lessonEnds.push_back(line["frame"]);
        if (line["kind"] == "prefs-save") saves.push_back(line["frame"]);
    }
    ASSERT_EQ(lessonEnds.size(), 5u);
    for (int frame : lessonEnds)
        EXPECT_NE(std::find(saves.begin(), saves.end(), frame), saves.end()) << "frame " << frame;
    EXPECT_EQ(saves.size(), lessonEnds.size() + 1);
    EXPECT_EQ(p.dump["prefs"]["RunIntroStep"], 6);
    const Json* director = Component(p.dump, "/DirectorObject", "RunDirector");
    ASSERT_NE(director, nullptr);
    EXPECT_EQ((*director)["introRun"], false);
    const Json* player = Component(p.dump, "/PlayerObject", "PlayerRunController");
    ASSERT_NE(player, nullptr);
    EXPECT_GT((*player)["distance"].get<double>(), 0.0);
}

// Without the bot the vehicle soon crashes: exactly one load of RunScene 1.5 s later, no results
// and no score report, and the saved second chances stay.
TEST(IntroRunEndToEnd, TheFirstCrashReloadsTheSceneOnce) {
    const e2e::TempDir tmp("sb-intro-crash-e2e");
    const Played p = Play(tmp.path(), "--seconds 60 --set SecondChanceCount=2");
    double crash = -1;
    for (const Json& line : p.trace) {
        if (line["kind"] == "crash" && crash < 0) crash = line["t"].get<double>();
    }
    ASSERT_GT(crash, 0) << "the vehicle did not crash";
    std::vector<double> loads;
    for (const Json& line : p.trace) {
        const double t = line["t"].get<double>();
        if (line["kind"] == "level" && t > crash && t < crash + 3.0) {
            EXPECT_EQ(line["name"], "RunScene");
            loads.push_back(t);
        }
        EXPECT_NE(line["kind"], "run-results");
        EXPECT_FALSE(line["kind"] == "service" && line["call"] == "ReportScore");
    }
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_NEAR(loads[0] - crash, 1.5, 0.1);
    EXPECT_EQ(p.dump["prefs"]["SecondChanceCount"], 2);
}

}  // namespace
}  // namespace sb
