// Runs the built `switchback` executable headless on the runner's own test content
// (tests/data/headless) and reads back its dump, trace and exit status.

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "e2e/E2eFiles.h"
#include "e2e/E2eRun.h"

#include "platform/core/Json.h"

namespace sb {
namespace {

namespace fs = std::filesystem;
using e2e::FindObject;
using ::testing::HasSubstr;
using ::testing::Not;

// Each test hands Run its own flags, and Run starts the real executable as a separate process and
// leaves the exit status and both output streams behind. What the program wrote is then read back
// from the test's own temporary directory, which also holds the preferences, scripts and broken
// files that a test prepares beforehand. Several tests call Run more than once, so the streams
// have to be checked before the next call replaces them.
class HeadlessRunnerTest : public ::testing::Test {
protected:
    // Runs the binary with `args` after --headless --content <test content>; returns the exit
    // status and keeps stdout and stderr in `out` and `err`.
    int Run(const std::vector<std::string>& args) {
        e2e::Args all{"--headless", "--content", SB_TEST_DATA_DIR "/headless"};
        // The test's flags come last, so a test can name a second --content after the default one;
        // HostileContentIsAContentErrorNamingTheFile relies on the later one being used.
        all.insert(all.end(), args.begin(), args.end());
        const e2e::Exit exit = e2e::RunBinary(dir, all);
        out = exit.out;
        err = exit.err;
        return exit.code;
    }
    // Only builds the name and creates nothing, so a test can also point at a file or folder that
    // does not exist.
    std::string Path(const char* name) const { return (dir / name).string(); }

    e2e::TempDir tmp{"sb-runner"};
    // Bound to the path held by `tmp`, so `tmp` has to stay declared above it: members are
    // initialised in order of declaration.
    const fs::path& dir = tmp.path();
    std::string out, err;
};

TEST_F(HeadlessRunnerTest, TwoSecondsDumpTheFinalStateAndTraceTheRun) {
    ASSERT_EQ(Run({"--seconds", "2", "--dump", Path("out.json"), "--trace", Path("t.jsonl"),
                   "--set", "Coins=5", "--set", "Volume=0.5", "--set", "Name=string:7",
                   "--data-dir", Path("data")}),
              0)
        << err;

    Json dump = Json::parse(e2e::ReadAll(dir / "out.json"));
    // The headless clock makes 60 frames a game second, so 2 seconds are 120 frames.
    EXPECT_EQ(dump["frame"], 120);
    EXPECT_NEAR(dump["time"].get<double>(), 2.0, 1e-6);
    EXPECT_NEAR(dump["realtime"].get<double>(), 2.0, 1e-6);
    EXPECT_EQ(dump["level"], "Tiny");
    EXPECT_EQ(dump["timeScale"], 1.0);
    // The whole object is compared, so a stray preference fails too. Plain 5 and 0.5 arrive as
    // numbers, while the string: prefix keeps 7 as the text "7".
    EXPECT_EQ(dump["prefs"], Json::parse(R"({"Coins": 5, "Name": "7", "Volume": 0.5})"));

    std::vector<std::string> paths;
    for (const Json& o : dump["objects"])
        paths.push_back(o["path"]);
    // The order counts as well: a parent is followed by its children before the next root object.
    EXPECT_EQ(paths, (std::vector<std::string>{"/Rig", "/Rig/Eye", "/Ground"}));

    const Json* rig = FindObject(dump, "/Rig");
    ASSERT_NE(rig, nullptr);
    EXPECT_EQ((*rig)["active"], true);
    EXPECT_EQ((*rig)["tag"], "Player");
    EXPECT_EQ((*rig)["layer"], 8);
    EXPECT_EQ((*rig)["position"], Json::parse("[1, 2, 3]"));
    EXPECT_EQ((*rig)["euler"], Json::parse("[0, 90, 0]"));
    // A second component of the same type gets the key suffix #2, since both could not share one
    // key in the object.
    EXPECT_EQ((*rig)["components"],
              Json::parse(R"({"Transform": {}, "Behaviour": {"enabled": false},
                              "Behaviour#2": {"enabled": true}})"));

    // A child under a yaw of +90: its local +x becomes world -z.
    const Json* eye = FindObject(dump, "/Rig/Eye");
    ASSERT_NE(eye, nullptr);
    EXPECT_EQ((*eye)["active"], false);
    EXPECT_EQ((*eye)["activeInHierarchy"], false);
    // The rig stands at (1, 2, 3) and the eye ends up 2 lower in z: a local x of 2 turned by the
    // yaw gives (0, 0, -2), so z is 3 - 2 = 1.
    const double expected[] = {1, 2, 1};
    for (int i = 0; i < 3; ++i) {
        // Compared with a tolerance, because a position that went through a rotation carries
        // rounding error.
        EXPECT_NEAR((*eye)["position"][i].get<double>(), expected[i], 1e-5);
    }

    std::vector<std::string> kinds;
    std::istringstream trace(e2e::ReadAll(dir / "t.jsonl"));
    for (std::string line; std::getline(trace, line);) {
        Json event = Json::parse(line);
        // The line is streamed into the message so that a failure shows which event lacks its time
        // or frame.
        ASSERT_TRUE(event.contains("t") && event.contains("frame")) << line;
        kinds.push_back(event["kind"]);
        if (event["kind"] == "level") {
            EXPECT_EQ(event["name"], "Tiny");
            EXPECT_EQ(event["frame"], 0);
        }
        if (event["kind"] == "run-end") {
            EXPECT_EQ(event["frames"], 120);
        }
    }
    // Other kinds may appear in the trace, and this matcher ignores order; the two checks after it
    // pin the first and last event.
    EXPECT_THAT(kinds, ::testing::IsSupersetOf({"run-start", "level", "prefs-save", "run-end"}));
    EXPECT_EQ(kinds.front(), "run-start");
    EXPECT_EQ(kinds.back(), "run-end");

    // The --set values were saved with the preferences at the orderly end of the run.
    EXPECT_THAT(e2e::ReadAll(dir / "data" / "prefs.json"), HasSubstr("\"Coins\""));
}

TEST_F(HeadlessRunnerTest, SceneFlagStartsAnotherLevel) {
    // With zero frames the level is still loaded and dumped, so this sees the scene before any
    // frame has run.
    ASSERT_EQ(Run({"--scene", "Other", "--frames", "0", "--dump", Path("out.json"), "--data-dir",
                   Path("data")}),
              0)
        << err;
    Json dump = Json::parse(e2e::ReadAll(dir / "out.json"));
    EXPECT_EQ(dump["frame"], 0);
    EXPECT_EQ(dump["level"], "Other");
    // Asserted rather than expected, because the next line indexes the first element.
    ASSERT_EQ(dump["objects"].size(), 1u);
    EXPECT_EQ(dump["objects"][0]["path"], "/Lonely");
}

TEST_F(HeadlessRunnerTest, ExitStatusTellsUsageFaultsFromRunFaults) {
    // The second line is the faulty one, which is why the expected message says bad.txt:2. The
    // unnamed stream closes at the end of the statement, so the file is complete before the binary
    // starts.
    std::ofstream(dir / "bad.txt") << "0 tap 1 2\n0.5 wiggle\n";
    std::ofstream(dir / "good.txt") << "0 swipe left\n1 button-down Jump\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        const char* stderrText;
    };
    // Status 2 covers bad flags, bad or missing input scripts and a trace file that cannot be
    // opened. Status 1 covers an unknown scene and a dump that cannot be written.
    const std::vector<Case> cases = {
        {{"--frames", "2", "--input", Path("good.txt")}, 0, ""},
        {{"--bogus"}, 2, "unknown flag --bogus"},
        {{"--frames", "x"}, 2, "--frames"},
        {{"--set", "K=int:x"}, 2, "--set K"},
        {{"--input", Path("bad.txt")}, 2, "bad.txt:2: unknown event \"wiggle\""},
        {{"--input", Path("missing.txt")}, 2, "missing.txt"},
        {{"--trace", Path("no/such/dir/t.jsonl"), "--frames", "1"}, 2, "--trace"},
        {{"--scene", "Nowhere", "--frames", "1"}, 1, "Nowhere"},
        {{"--frames", "1", "--dump", Path("no/such/dir/out.json")}, 1, "out.json"},
    };
    for (const Case& c : cases) {
        // Copied because the case is const and its original arguments are still printed on
        // failure.
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"--data-dir", Path("data")});
        EXPECT_EQ(Run(args), c.status) << ::testing::PrintToString(c.args) << "\n" << err;
        EXPECT_THAT(err, HasSubstr(c.stderrText)) << ::testing::PrintToString(c.args);
    }
}

TEST_F(HeadlessRunnerTest, HostileDataFilesNeverStopTheStart) {
    // Each used to stop every start (a stack overflow, or minutes of loading) until deleted.
    const std::string deep = std::string(40000, '[') + std::string(40000, ']');
    std::string manyKeys = R"({"version":1,"values":{)";
    // Writes K0 to K99999, each with a trailing comma; the Last entry then ends the list without
    // one and closes the three open objects.
    for (int i = 0; i < 100000; ++i)
        manyKeys += "\"K" + std::to_string(i) + "\":{\"int\":" + std::to_string(i) + "},";
    manyKeys += R"("Last":{"int":1}}})";
    struct Case {
        const char* file;
        std::string text;
        bool movedAside;
    };
    // The deeply nested files have to be set aside, while the file with 100001 small values is
    // valid and has to stay in place.
    const Case cases[] = {
        {"prefs.json", R"({"version":1,"values":{"A":{"int":)" + deep + "}}}", true},
        {"leaderboard.json", R"({"version":1,"scores":)" + deep + "}", true},
        {"store.json", R"({"version":1,"unfinished":)" + deep + "}", true},
        {"prefs.json", manyKeys, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const fs::path data = dir / "data";
        // Needed between cases: the first leaves prefs.json.damaged behind, which would make the
        // last one, also on prefs.json, look as if it had been moved aside.
        fs::remove_all(data);
        fs::create_directories(data);
        std::ofstream(data / c.file) << c.text;
        ASSERT_EQ(Run({"--frames", "2", "--data-dir", data.string()}), 0) << err;
        const fs::path aside = data / (std::string(c.file) + ".damaged");
        EXPECT_EQ(fs::exists(aside), c.movedAside);
        if (c.movedAside) {
            // The damaged file has to survive unchanged under its new name, so its contents remain
            // recoverable.
            EXPECT_EQ(e2e::ReadAll(aside), c.text);
        }
    }
}

TEST_F(HeadlessRunnerTest, ALinkAtTheTemporaryNameIsNotFollowed) {
    const fs::path data = dir / "data";
    fs::create_directories(data);
    std::ofstream(dir / "elsewhere.txt") << "not yours";
    fs::create_symlink(dir / "elsewhere.txt", data / "prefs.json.tmp");
    // The K value gives the save something recognisable: finding it in prefs.json below proves
    // that a save took place, so the untouched link target means something.
    ASSERT_EQ(Run({"--frames", "1", "--set", "K=5", "--data-dir", data.string()}), 0) << err;
    EXPECT_EQ(e2e::ReadAll(dir / "elsewhere.txt"), "not yours");
    EXPECT_THAT(e2e::ReadAll(data / "prefs.json"), HasSubstr("\"K\""));
}

TEST_F(HeadlessRunnerTest, ASaveThatFailsAtQuitExitsThreeAndSaysSo) {
    // Something that cannot be removed where the save's temporary file goes (the runner may run
    // as root, for whom no permission bit makes the folder unwritable).
    const fs::path data = dir / "data";
    // Makes prefs.json.tmp a directory with a child, so it can neither be opened as a file nor
    // removed by a plain, non-recursive delete.
    fs::create_directories(data / "prefs.json.tmp" / "blocker");
    EXPECT_EQ(Run({"--frames", "1", "--dump", Path("out.json"), "--data-dir", data.string()}), 3);
    EXPECT_THAT(err, HasSubstr("switchback: your progress could not be saved to " +
                               (data / "prefs.json").string()));
    // The failed save does not cost the dump, which is still written.
    EXPECT_TRUE(fs::exists(dir / "out.json"));
}

TEST_F(HeadlessRunnerTest, HostileContentIsAContentErrorNamingTheFile) {
    const fs::path content = dir / "content";
    // Works on a copy, so the scenes can be overwritten without touching the shared test data.
    fs::copy(SB_TEST_DATA_DIR "/headless", content, fs::copy_options::recursive);
    std::string deep = R"({"objects":[)";
    // Opens 10000 nested objects, and the second loop closes the same number; both counts must
    // agree or the file would fail as bad syntax instead of for its depth.
    for (int i = 0; i < 10000; ++i)
        deep += R"({"name":"A","children":[)";
    for (int i = 0; i < 10000; ++i)
        deep += "]}";
    std::ofstream(content / "scenes" / "Other.scene.json") << deep + "]}";
    // 1e400 is valid JSON number syntax but lies beyond the range of a double, which ends near
    // 1.8e308.
    std::ofstream(content / "scenes" / "Tiny.scene.json")
        << R"({"objects":[{"name":"A","position":[1e400,0,0]}]})";
    for (const char* level : {"Tiny", "Other"}) {
        EXPECT_EQ(Run({"--content", content.string(), "--scene", level, "--frames", "1",
                       "--data-dir", Path("data")}),
                  1);
        // The message has to give the file and the place inside it; matching only the start of the
        // place also accepts a deeper path under the first object.
        EXPECT_THAT(err, HasSubstr(std::string(level) + ".scene.json: /objects/0"));
        EXPECT_THAT(err, Not(HasSubstr("fatal")));
    }
}

TEST_F(HeadlessRunnerTest, VersionAndHelp) {
    EXPECT_EQ(Run({"--version"}), 0);
    // Joined at compile time, so SB_VERSION has to be defined as a string literal.
    EXPECT_EQ(out, "switchback " SB_VERSION "\n");
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_THAT(out, HasSubstr("--set KEY=VALUE"));
}

}  // namespace
}  // namespace sb
