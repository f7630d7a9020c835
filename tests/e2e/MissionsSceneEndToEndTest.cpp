// The missions scene through the built `switchback` executable: reached from the main menu's
// Missions button (the third page, Back to the menu) and from the post-run screen's missions link
// (the first page, Back to the post-run screen), and its board's tick on a clock started with
// --now. Taps are at the buttons' pixels on the 640 × 960 headless screen (origin bottom left);
// runs have no network, so no placeholder ad stops the clock.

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

// The tests play scripted taps into the executable and then judge the run by two records: the
// trace, which tells the order of the scenes and the log lines, and the dump, which holds only the
// final state. To look at a scene in the middle of a route, a test therefore makes one run that
// stops there and a second that repeats the same taps and goes on. The pixel constants are "x y"
// text that is pasted into script lines such as "1.0 tap 320 226".
constexpr const char* kMenuMissionsPixel = "320 226";
constexpr const char* kResultsMissionsLinkPixel = "542 264";
constexpr const char* kBackPixel = "557 904";  // the missions pages' Back button, top right
// Part of the log line written whenever the slots are built; counting its occurrences counts the
// rebuilds.
constexpr const char* kBuildLine = "MainCameraObject: building the slots";

// Adds lookups to the played run; Levels, ok and failure come from the base.
struct Outcome : e2e::Played {
    // Keeps the trace's order, so the first entry is the earliest. The kind is checked before the
    // message is read, because other kinds need not have one.
    std::vector<std::string> LogLinesWith(const std::string& text) const {
        std::vector<std::string> lines;
        for (const Json& line : trace) {
            if (line["kind"] != "log") continue;
            const std::string message = line["message"];
            if (message.find(text) != std::string::npos) lines.push_back(message);
        }
        return lines;
    }
    // Throws on a missing object, so the test fails with the path in the message instead of
    // following a null pointer. The reference points into this outcome's dump and must not outlive
    // it.
    const Json& Object(const std::string& path) const {
        if (const Json* o = e2e::FindObject(dump, path)) return *o;
        throw std::runtime_error("no object " + path);
    }
    std::string Text(const std::string& path) const {
        return Object(path)["components"]["TextMesh"]["text"];
    }
    // Tells which page is showing: the tests expect x = 0 for the first page and x = 200 for the
    // third.
    double CameraX() const { return Object("/MainCameraObject")["position"][0]; }
};

class MissionsSceneEndToEnd : public ::testing::Test {
protected:
    // Each run starts from a fresh data directory; `flags` are more runner flags.
    Outcome Run(const std::string& flags, const std::string& taps) {
        // The counter goes up before use, giving data1, data2 and so on, so preferences saved by
        // one run cannot reach the next.
        Outcome out{e2e::Play(dir, dir / ("data" + std::to_string(++runs)),
                              e2e::Words("--network none " + flags), taps)};
        EXPECT_TRUE(out.ok()) << out.failure();
        return out;
    }

    e2e::TempDir tmp{"sb-missions-e2e"};
    const fs::path& dir = tmp.path();
    int runs = 0;
};

TEST_F(MissionsSceneEndToEnd, TheMenusMissionsButtonOpensTheThirdPageAndBackLeadsToTheMenu) {
    const std::string tap = std::string("1.0 tap ") + kMenuMissionsPixel + "\n";
    const Outcome open = Run("--seconds 2.5", tap);
    // The whole list is compared, so an extra or repeated scene load fails as well.
    EXPECT_EQ(open.Levels(),
              (std::vector<std::string>{"StartupScene", "MainMenuScene", "MissionsScene"}));
    EXPECT_DOUBLE_EQ(open.CameraX(), 200.0);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(open.Text("/BoardRoot/BoardClockChild").rfind("Now: ", 0), 0u);
    // This run has no --now, so the texts depend on the real time; being longer than its label is
    // enough to show that a value was filled in.
    EXPECT_GT(open.Text("/BoardRoot/BoardClockChild").size(), std::string("Now: ").size());
    EXPECT_GT(open.Text("/BoardRoot/BoardDateChild").size(), std::string("Daily set: ").size());
    EXPECT_GT(open.Text("/BoardRoot/BoardCountdownChild").size(),
              std::string("Next mission: ").size());
    const std::string state = open.Text("/BoardRoot/BoardStateChild");
    EXPECT_TRUE(state == "Daily mission: open" || state == "Daily mission: waiting") << state;

    const Outcome back = Run("--seconds 3.5", tap + "3.0 tap " + kBackPixel + "\n");
    EXPECT_EQ(back.Levels(), (std::vector<std::string>{"StartupScene", "MainMenuScene",
                                                       "MissionsScene", "MainMenuScene"}));
}

TEST_F(MissionsSceneEndToEnd, TheDailyMissionOpensAtTheTickPastTwelveHoursWithOneRebuild) {
    // The set's date lies exactly twelve hours before the starting clock, right on the boundary.
    // The single quotes keep each date and its time together as one argument.
    const std::string flags =
        "--scene MissionsScene --now '2026-12-26 12:00:00' --set "
        "'DailyMissionsDate=2026-12-26 00:00:00' ";
    // 30 frames are half a second, so the clock still shows its starting second. The countdown
    // already reads zero but the mission is still waiting: exactly twelve hours is not yet enough.
    const Outcome first = Run(flags + "--frames 30", "");
    EXPECT_EQ(first.Text("/BoardRoot/BoardStateChild"), "Daily mission: waiting");
    EXPECT_EQ(first.Text("/BoardRoot/BoardClockChild"), "Now: 2026-12-26 12:00:00");
    EXPECT_EQ(first.Text("/BoardRoot/BoardCountdownChild"), "Next mission: 00:00:00");
    for (int n = 1; n <= 3; ++n) {
        EXPECT_EQ(first.Text("/MainCameraObject/PageButton" + std::to_string(n) + "/BadgeChild"),
                  "3")
            << "the daily mission is not open yet at start";
    }

    // The last tick shown within these 3 seconds reads 12:00:02, two seconds past the boundary,
    // hence the timer's -00:00:02.
    const Outcome later = Run(flags + "--seconds 3", "");
    EXPECT_EQ(later.Text("/BoardRoot/BoardStateChild"), "Daily mission: open");
    EXPECT_EQ(later.Text("/BoardRoot/BoardClockChild"), "Now: 2026-12-26 12:00:02");
    EXPECT_EQ(later.Text("/TodayPage/DailyTimerText"), "-00:00:02");
    const std::vector<std::string> builds = later.LogLinesWith(kBuildLine);
    // Asserted because both entries are indexed below. Exactly two also shows that later ticks do
    // not build the slots again once the mission is open.
    ASSERT_EQ(builds.size(), 2u) << "the start, then the one rebuild when the wait ends";
    EXPECT_NE(builds[0].find("state 1"), std::string::npos) << builds[0];
    EXPECT_NE(builds[1].find("state 2"), std::string::npos) << builds[1];
    EXPECT_EQ(later.Text("/MainCameraObject/PageButton1/BadgeChild"), "3")
        << "the badge is written once, at start";
}

TEST_F(MissionsSceneEndToEnd, TheResultsMissionsLinkOpensTheFirstPageAndBackLeadsToTheResults) {
    const std::string tap = std::string("1 tap ") + kResultsMissionsLinkPixel + "\n";
    // Starting directly in PostRunScene skips the start-up scene and the menu, so the list of
    // levels begins there.
    const Outcome open = Run("--scene PostRunScene --seconds 2.5", tap);
    EXPECT_EQ(open.Levels(), (std::vector<std::string>{"PostRunScene", "MissionsScene"}));
    EXPECT_DOUBLE_EQ(open.CameraX(), 0.0);
    // The request is 0 on this route, whereas the main menu's Missions button leaves it at 1 and
    // leads to the third page.
    EXPECT_EQ(open.dump["prefs"]["MissionsPageRequest"], 0);

    const Outcome back =
        Run("--scene PostRunScene --seconds 3.5", tap + "3.0 tap " + kBackPixel + "\n");
    // The same Back pixel led to the main menu in the first test, so the target depends on where
    // the scene was entered from.
    EXPECT_EQ(back.Levels(),
              (std::vector<std::string>{"PostRunScene", "MissionsScene", "PostRunScene"}));
}

}  // namespace
}  // namespace sb
