// The main menu through the built `switchback` executable, from the start-up scene without a
// network (no placeholder ad stops the clock): the link prompt of a sixth counted visit and its
// accept button, and the Play button's way into a run. Taps are at the buttons' pixels on the
// 640 × 960 headless screen (origin bottom left); the menu is up about 0.2 s after start-up.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "e2e/E2eFiles.h"

#include "platform/core/Json.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayPixel = "320 360";
constexpr const char* kAcceptPixel = "430 430";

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
    const Json* Object(const std::string& path) const {
        for (const Json& o : dump["objects"])
            if (o["path"] == path) return &o;
        return nullptr;
    }
};

class MainMenuEndToEnd : public ::testing::Test {
protected:
    Outcome Run(double seconds, const std::string& taps, const std::string& sets) {
        std::ofstream(dir / "taps.txt") << taps;
        const std::string command =
            std::string(SB_BINARY) + " --headless --network none --content '" + SB_CONTENT_DIR +
            "' --seconds " + std::to_string(seconds) + " --data-dir '" + (dir / "data").string() +
            "' --input '" + (dir / "taps.txt").string() + "' --dump '" +
            (dir / "dump.json").string() + "' --trace '" + (dir / "trace.jsonl").string() + "' " +
            sets + " >/dev/null 2>&1";
        const int status = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
        return {e2e::ReadJsonLines(dir / "trace.jsonl"), e2e::ReadJson(dir / "dump.json")};
    }

    e2e::TempDir tmp{"sb-menu-e2e"};
    const fs::path& dir = tmp.path();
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

}  // namespace
}  // namespace sb
