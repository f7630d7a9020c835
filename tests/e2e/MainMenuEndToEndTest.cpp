// The main menu through the built `switchback` executable, from the start-up scene without a
// network (no placeholder ad stops the clock): the link prompt of a sixth counted visit and its
// accept button, the Play button's way into a run, and where the other menu buttons lead. Also
// the loader target scene's touch components (its help list and crate). Taps are
// at the buttons' pixels on the 640 × 960 headless screen (origin bottom left); the menu is up
// about 0.2 s after start-up.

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

constexpr const char* kPlayPixel = "320 360";
constexpr const char* kAcceptPixel = "430 430";
constexpr const char* kShopPixel = "109 226";
constexpr const char* kMissionsPixel = "320 226";
constexpr const char* kScoresPixel = "101 58";
constexpr const char* kSoundPixel = "582 902";

struct Outcome {
    std::vector<Json> trace;
    Json dump;
    // Game seconds of the first trace line of `kind` whose `key` is `value` (-1: none).
    double TimeOf(const std::string& kind, const std::string& key, const std::string& value) const {
        for (const Json& line : trace) {
            if (line["kind"] == kind && line.contains(key) && line[key] == value) return line["t"];
        }
        return -1.0;
    }
    // Trace lines of `kind` between game seconds `from` and `to` (the runner saves once more as
    // it quits, at the last second).
    int CountBetween(const std::string& kind, double from, double to) const {
        int n = 0;
        for (const Json& line : trace) {
            const double t = line["t"];
            n += line["kind"] == kind && t > from && t < to;
        }
        return n;
    }
    const Json* Object(const std::string& path) const { return e2e::FindObject(dump, path); }
};

class MainMenuEndToEnd : public ::testing::Test {
protected:
    // Each run starts from a fresh data directory.
    Outcome Run(double seconds, const std::string& taps, const std::string& sets) {
        const e2e::Played p =
            e2e::Play(dir, dir / ("data" + std::to_string(++runs)),
                      e2e::Words("--network none --set RunIntroStep=6 --seconds " +
                                 std::to_string(seconds) + " " + sets),
                      taps);
        EXPECT_TRUE(p.ok()) << p.failure();
        return {p.trace, p.dump};
    }

    e2e::TempDir tmp{"sb-menu-e2e"};
    const fs::path& dir = tmp.path();
    int runs = 0;
};

TEST_F(MainMenuEndToEnd, TheSixthCountedVisitPromptsAndAcceptOpensTheLinkAndUnlocks) {
    // Before the tap: the prompt is up, the controller locked.
    const Outcome open = Run(2.5, "", "--set LaunchCount=4 --set LinkPromptMenuVisits=5");
    const double menu = open.TimeOf("level", "name", "MainMenuScene");
    ASSERT_GT(menu, 0.0);
    EXPECT_EQ(open.dump["prefs"]["LinkPromptMenuVisits"], 6);
    const Json* controller = open.Object("/SceneControllerObject");
    ASSERT_NE(controller, nullptr);
    EXPECT_EQ(controller->at("components")["SceneController"]["actionsLocked"], true);
    EXPECT_EQ(open.Object("/LinkPromptObject/LinkPromptButtonB")
                  ->at("components")["BoxCollider"]["enabled"],
              true);

    const Outcome accepted = Run(3.5, std::string("3.0 tap ") + kAcceptPixel + "\n",
                                 "--set LaunchCount=4 --set LinkPromptMenuVisits=5");
    bool opened = false;
    for (const Json& line : accepted.trace) {
        if (line["kind"] != "service" || !line.contains("call") || line["call"] != "Open") continue;
        opened = true;
        EXPECT_TRUE(line.dump().find("https://") != std::string::npos) << line.dump();
    }
    EXPECT_TRUE(opened);
    EXPECT_EQ(accepted.dump["prefs"]["LinkPromptAccepted"], 1);
    EXPECT_EQ(accepted.Object("/SceneControllerObject")
                  ->at("components")["SceneController"]["actionsLocked"],
              false);
}

TEST_F(MainMenuEndToEnd, PlayGoesThroughTheRunsLoadingScreenIntoTheRun) {
    const Outcome out = Run(6.0, std::string("1.0 tap ") + kPlayPixel + "\n", "");
    const double loader = out.TimeOf("level", "name", "SceneForAction22");
    const double run = out.TimeOf("level", "name", "RunScene");
    EXPECT_GT(loader, 1.0);
    EXPECT_GT(run, loader);
    EXPECT_EQ(out.dump["level"], "RunScene");
}

TEST_F(MainMenuEndToEnd, ShopAndMissionsLeaveTheMenuForTheirScenes) {
    // Shop waits for the menu's fade before it loads; Missions asks the board for its open
    // daily mission page.
    const Outcome shop = Run(3.0, std::string("1.0 tap ") + kShopPixel + "\n", "");
    const double shopLevel = shop.TimeOf("level", "name", "MenuReturnScene");
    EXPECT_NEAR(shopLevel, 1.0 + 0.66, 0.05);
    EXPECT_EQ(shop.dump["prefs"]["LeftRunSceneFlag"], 0);

    const Outcome missions = Run(3.0, std::string("1.0 tap ") + kMissionsPixel + "\n", "");
    EXPECT_GT(missions.TimeOf("level", "name", "MissionsScene"), 1.0);
    EXPECT_EQ(missions.dump["prefs"]["MissionsPageRequest"], 1);
}

TEST_F(MainMenuEndToEnd, ScoresOpensTheLeaderboardAndSoundTogglesWithASaveEachTime) {
    const Outcome scores = Run(2.0, std::string("1.0 tap ") + kScoresPixel + "\n", "");
    EXPECT_GT(scores.TimeOf("service", "call", "ShowLeaderboardUI"), 1.0);
    EXPECT_EQ(scores.dump["level"], "MainMenuScene");

    const Outcome once = Run(2.0, std::string("1.0 tap ") + kSoundPixel + "\n", "");
    EXPECT_EQ(once.dump["prefs"]["SoundEnabled"], 0);
    EXPECT_EQ(once.CountBetween("prefs-save", 1.0, 1.9), 1);
    const Outcome twice =
        Run(3.0, std::string("1.0 tap ") + kSoundPixel + "\n2.0 tap " + kSoundPixel + "\n", "");
    EXPECT_EQ(twice.dump["prefs"]["SoundEnabled"], 1);
    EXPECT_EQ(twice.CountBetween("prefs-save", 1.0, 2.9), 2);
}

TEST_F(MainMenuEndToEnd, TheHelpListMarksAndScrollsAndTheCrateBreaks) {
    // A still tap on the first marked line, a drag upward over the list, a tap on the crate.
    const Outcome out = Run(4.0,
                            "1.0 tap 320 510\n"
                            "2.0 touch-down 320 600\n2.1 touch-move 320 605\n"
                            "2.2 touch-move 320 610\n2.3 touch-up 320 610\n"
                            "3.0 tap 528 189\n",
                            "--scene LoaderCTargetScene");
    const Json* line = out.Object("/HelpList/HighlightTargetName");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->at("components")["TapHighlight"]["highlighted"], true);
    const Json* list = out.Object("/HelpList");
    ASSERT_NE(list, nullptr);
    EXPECT_GT(double(list->at("position")[1]), 0.95 + 0.1);
    EXPECT_EQ(out.Object("/BreakTargetName"), nullptr);
    EXPECT_NE(out.Object("/CratePieces"), nullptr);
}

}  // namespace
}  // namespace sb
