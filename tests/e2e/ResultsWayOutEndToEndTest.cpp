// The way out of a run through the built `switchback` executable: a first run of RunScene ends
// on the missions panel, whose button brings the results (the missions panel test's input);
// the results hand the screen to the scene controller, and its three buttons lead on: Again
// through the run's loading screen to a new run, Shop to the menu's return scene, Menu to the
// main menu. The missions link right of the vehicle opens the missions scene on its first page.
// The post-run scene's Again and missions link lead on too.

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

// The missions panel's button, tapped at 8 s (the results) and again at 15 s (on the results,
// between their buttons and the panel above them).
constexpr const char* kPanelTaps = "2.3 tilt 0.5\n8 tap 320 163\n15 tap 320 163\n";
// The results' buttons on the 640 x 960 headless screen.
constexpr const char* kAgain = "109 59";
constexpr const char* kShop = "320 59";
constexpr const char* kMenu = "531 59";
constexpr const char* kMissionsLink = "542 264";

struct Played {
    Json dump;
    std::vector<std::string> levels;  // in load order
    std::vector<Json> banners;        // CreateBanner arguments, in call order
};

class ResultsWayOutEndToEnd : public ::testing::Test {
protected:
    Played Play(const std::string& scene, const std::string& script, const char* seconds) {
        const e2e::Played p =
            e2e::Play(dir, dir / ("data" + std::to_string(++runs)),
                      {"--scene", scene, "--set", "RunIntroStep=6", "--seconds", seconds}, script);
        EXPECT_TRUE(p.ok()) << p.failure();
        Played out{p.dump, p.Levels(), {}};
        for (const Json& line : p.Lines("service"))
            if (line["call"] == "CreateBanner") out.banners.push_back(line["args"]);
        return out;
    }

    static const Json& Component(const Json& dump, const std::string& path, const char* type) {
        if (const Json* c = e2e::FindComponent(dump, path, type)) return *c;
        throw std::runtime_error("no " + std::string(type) + " on " + path);
    }

    e2e::TempDir tmp{"sb-way-out"};
    const fs::path& dir = tmp.path();
    int runs = 0;
};

TEST_F(ResultsWayOutEndToEnd, TheResultsHandTheScreenToTheSceneController) {
    const Played p = Play("RunScene", kPanelTaps, "19");
    const Json& controller = Component(p.dump, "/SceneControllerObject", "SceneController");
    EXPECT_EQ(controller["mode"], 2);
    EXPECT_EQ(controller["touchCamera"], "/ResultsCameraObject");
    const Json& flow =
        Component(p.dump, "/ControlRootObject/FlowControllerChild", "RunFlowController");
    EXPECT_EQ(flow["activeCamera"], "/ResultsCameraObject");
    EXPECT_EQ(Component(p.dump, "/ResultsScreenObject", "RunResultsScreen")["presentationState"],
              2);
    EXPECT_EQ(p.dump["level"], "RunScene") << "the second tap hits no button";
}

TEST_F(ResultsWayOutEndToEnd, TheResultsButtonsLeadOn) {
    struct Case {
        const char* button;
        std::vector<std::string> levels;  // after the run scene
    };
    const Case cases[] = {
        {kAgain, {"SceneForAction22", "RunScene"}},
        {kShop, {"MenuReturnScene"}},
        {kMenu, {"MainMenuScene"}},
    };
    for (const Case& c : cases) {
        const Played p =
            Play("RunScene", std::string(kPanelTaps) + "17 tap " + c.button + "\n", "19");
        std::vector<std::string> levels(p.levels.begin() + 1, p.levels.end());
        EXPECT_EQ(levels, c.levels) << c.button;
        EXPECT_EQ(p.dump["timeScale"], 1.0);
        if (c.button == kAgain) {
            EXPECT_EQ(p.dump["prefs"]["RunLoadingVisits"], 1);
            // The loading screen's banner at the top, after the results' one at the bottom.
            ASSERT_GE(p.banners.size(), 2u);
            EXPECT_EQ(p.banners.back()["position"], 1);
        }
        if (c.button == kShop) {
            EXPECT_EQ(p.dump["prefs"]["LeftRunSceneFlag"], 1);
        }
    }
}

TEST_F(ResultsWayOutEndToEnd, TheMissionsLinkOpensTheMissionsScenesFirstPage) {
    const Played run =
        Play("RunScene", std::string(kPanelTaps) + "17 tap " + kMissionsLink + "\n", "19");
    EXPECT_EQ(run.levels, (std::vector<std::string>{"RunScene", "MissionsScene"}));
    EXPECT_EQ(run.dump["prefs"]["MissionsPageRequest"], 0);

    const Played post = Play("PostRunScene", std::string("1 tap ") + kMissionsLink + "\n", "3");
    EXPECT_EQ(post.levels, (std::vector<std::string>{"PostRunScene", "MissionsScene"}));
}

TEST_F(ResultsWayOutEndToEnd, ThePostRunScreensAgainStartsARun) {
    const Played p = Play("PostRunScene", std::string("1 tap ") + kAgain + "\n", "3");
    EXPECT_EQ(p.levels, (std::vector<std::string>{"PostRunScene", "SceneForAction22", "RunScene"}));
}

}  // namespace
}  // namespace sb
