// The menu button: press, hold and release through the press button and the pointer, the glow
// it writes into its material, the camera pans, the missions panel's collect-or-results action
// (id 5) and the parent banner's count-down (id 8).
//
// The pointer is the first touch (no mouse in these engines), which also holds the press button.
// The main camera sits at x = 50 looking along +z; the button is a box 10 units ahead, under the
// screen's centre. The panel's overlay camera is on, as on the missions panel (menu sounds play
// only then).
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "frontend/MenuButton.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetTraits.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/ScreenTexture.h"
#include "progression/MissionsList.h"
#include "progression/RewardBanner.h"
#include "run/ScreenFader.h"
#include "runflow/RunResultsScreen.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"
#include "world/SoundBoard.h"

namespace sb {
namespace {

constexpr float kOnX = 320.0f, kOnY = 480.0f;  // the screen's centre: on the button
constexpr float kOffX = 20.0f, kOffY = 20.0f;  // a corner: off the button
constexpr float kCameraX = 50.0f;

// A mission row with the children its banner reads (named BannerRowName once listed); its value
// counts down from 3 within a few frames.
std::string Row(const std::string& name, bool shown, const std::string& children = "") {
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "RewardBanner", "hasCountDown": true, "shown": )" +
           (shown ? "true" : "false") + R"(, "showCurve": [[0, 0], [0.1, 255]]}],
      "children": [
        {"name": "RowChildA", "components": [{"type": "MeshRenderer"}]},
        {"name": "RowChildD", "components": [{"type": "MeshRenderer"}]},
        {"name": "RowChildE", "components": [{"type": "MeshRenderer"}]},
        {"name": "RowChildB", "components": [{"type": "TextMesh", "text": "Title"},
                                             {"type": "MeshRenderer"}]},
        {"name": "RowChildC", "components": [{"type": "TextMesh", "text": "3"},
                                             {"type": "MeshRenderer"}]})" +
           children + "]}";
}

std::string Button(int id) {
    return R"({"name": "ButtonObject", "position": [50, 0, 10], "scale": [3, 1, 0.3],
      "components": [{"type": "MeshFilter", "mesh": "Cube"},
                     {"type": "MeshRenderer", "sharedMaterial": "ui/MenuButton"},
                     {"type": "BoxCollider"},
                     {"type": "MenuButton", "buttonId": )" +
           std::to_string(id) + "}]}";
}

struct Panel {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    MenuButton* button = nullptr;
    Camera* camera = nullptr;
    ScreenFader* fader = nullptr;
    MissionsList* list = nullptr;
    std::vector<std::string> sounds;

    // `extra`: more objects of the scene, each followed by a comma.
    explicit Panel(int id, const std::string& extra = "") {
        test::AddSceneText(*engine, R"({"objects": [)" + extra + R"(
          {"name": "MainCameraObject", "tag": "MainCamera", "position": [50, 0, 0],
           "components": [{"type": "Camera"}, {"type": "AudioSource", "playOnAwake": false},
                          {"type": "SoundBoard", "soundOn": true,
                           "menuButtonClip": "CueMenuButton"}]},
          {"name": "OverlayCameraObject", "components": [{"type": "Camera", "depth": 5}]},
          {"name": "RunFaderObject", "components": [
              {"type": "ScreenTexture", "enabled": false, "color": [1, 1, 1, 0]},
              {"type": "ScreenFader"}]},
          {"name": "MissionsListObject", "components": [{"type": "MissionsList", "enabled": false}]},
          )" + Button(id) + "]}");
        Scene& scene = engine->scene();
        button = scene.Find("ButtonObject")->GetComponent<MenuButton>();
        camera = scene.Find(ids::MainCameraObject)->GetComponent<Camera>();
        fader = scene.Find(ids::RunFaderObject)->GetComponent<ScreenFader>();
        list = scene.Find(ids::MissionsListObject)->GetComponent<MissionsList>();
        engine->audio().SetEventHook([this](const VoiceEvent& e) {
            if (e.kind == VoiceEventKind::Started) sounds.push_back(e.clip);
        });
        Step();
    }

    void Step(int frames = 1) { test::StepFrames(*engine, frames); }
    void Touch(InputEvent event) {
        engine->input().QueueEvent(std::move(event));
        Step();
    }
    void Press(float x = kOnX, float y = kOnY) { Touch(InputEvent::TouchDown(0, x, y)); }
    void Move(float x, float y) { Touch(InputEvent::TouchMove(0, x, y)); }
    void Release(float x = kOnX, float y = kOnY) { Touch(InputEvent::TouchUp(0, x, y)); }
    void Click() {
        Press();
        Release();
    }

    // The banners of the named rows, listed in the panel's rows in this order.
    std::vector<RewardBanner*> ListRows(const std::vector<std::string>& names) {
        std::vector<RewardBanner*> banners;
        for (const std::string& name : names) {
            GameObject* row = engine->scene().Find(name);
            row->name = std::string(ids::BannerRowName);
            list->rows.emplace_back(&row->transform());
            banners.push_back(row->GetComponent<RewardBanner>());
        }
        return banners;
    }
    float EaseFactor() const {
        return 1.0f - MenuButton::kGlowEaseRate * engine->time().deltaTime();
    }
    float MaterialGlow() const { return button->glowMaterial->GetFloat(ids::FloatPropertyC); }
};

TEST(MenuButton, PressDraggedOffAndReleasedDoesNothingWhileTheGlowFades) {
    Panel p(MenuButton::kPage2);
    p.Press();
    EXPECT_TRUE(p.button->pressed);
    EXPECT_NEAR(p.button->glow, MenuButton::kGlowStep * p.EaseFactor(), 1e-6f);

    p.Move(kOffX, kOffY);
    for (int frame = 0; frame < 10; ++frame) {
        const float before = p.button->glow;
        p.Step();
        EXPECT_NEAR(p.button->glow, before * p.EaseFactor(), 1e-6f) << "frame " << frame;
    }
    p.Release(kOffX, kOffY);
    EXPECT_FALSE(p.button->pressed);
    EXPECT_FLOAT_EQ(p.camera->transform().position().x, kCameraX);

    // A release after the pointer came back onto the button still counts.
    p.Press(kOffX, kOffY);
    EXPECT_FALSE(p.button->pressed) << "a press off the button";
    p.Release(kOffX, kOffY);
    p.Press();
    p.Move(kOffX, kOffY);
    p.Move(kOnX, kOnY);
    p.Release();
    EXPECT_FLOAT_EQ(p.camera->transform().position().x, 100.0f);
}

TEST(MenuButton, HoldingGrowsTheGlowPerFrameLessTheEaseNeverAboveTheCap) {
    Panel p(MenuButton::kPage2);
    p.Press();
    float expected = MenuButton::kGlowStep * p.EaseFactor();
    for (int frame = 0; frame < 40; ++frame) {
        p.Step();
        expected =
            std::min(expected + MenuButton::kGlowStep, MenuButton::kGlowMax) * p.EaseFactor();
        ASSERT_NEAR(p.button->glow, expected, 1e-5f) << "frame " << frame;
        ASSERT_LE(p.button->glow, MenuButton::kGlowMax);
        ASSERT_FLOAT_EQ(p.MaterialGlow(), p.button->glow);
    }
    // Held long enough, it rests at the cap less one frame's ease.
    EXPECT_NEAR(p.button->glow, MenuButton::kGlowMax * p.EaseFactor(), 1e-4f);
    // Only the button's own material glows.
    EXPECT_NE(p.button->glowMaterial, p.engine->content().Load<Material>("ui/MenuButton"));

    const float held = p.button->glow;
    p.Release();
    EXPECT_NEAR(p.button->glow, held * p.EaseFactor(), 1e-6f);
}

struct PanCase {
    int id;
    float x;    // the camera's x after the release
    bool taps;  // the press plays the tap sound of the parent's board
};

class MenuButtonPans : public ::testing::TestWithParam<PanCase> {};

TEST_P(MenuButtonPans, MoveTheMainCameraAtOnceKeepingYAndZ) {
    Panel p(GetParam().id);
    // A menu page with its own sound board carries the button.
    GameObject& page = p.engine->scene().CreateObject("MenuPage");
    page.AddComponent<AudioSource>()->setPlayOnAwake(false);
    SoundBoard* board = page.AddComponent<SoundBoard>();
    board->buttonTapClip = p.engine->content().Load<AudioClip>("CueButtonTap");
    board->soundOn = true;
    p.button->transform().SetParent(&page.transform(), true);
    p.camera->transform().setPosition(Vector3(kCameraX, 2.0f, -1.0f));
    // The button follows so that the pointer still finds it.
    p.button->transform().setPosition(Vector3(kCameraX, 2.0f, 9.0f));
    p.Click();
    const Vector3 at = p.camera->transform().position();
    EXPECT_FLOAT_EQ(at.x, GetParam().x);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_FLOAT_EQ(at.z, -1.0f);
    EXPECT_EQ(p.sounds, GetParam().taps ? std::vector<std::string>{"CueButtonTap"}
                                        : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Pages, MenuButtonPans,
                         ::testing::Values(PanCase{1, 0.0f, true}, PanCase{2, 100.0f, true},
                                           PanCase{3, 200.0f, true}, PanCase{6, kCameraX, false}));

TEST(MenuButton, CollectStartsEveryWaitingCountDownWithoutAFlash) {
    Panel p(MenuButton::kRewardOrResults,
            Row("RowA", false) + "," + Row("RowB", false) + "," + Row("RowC", true) + ",");
    std::vector<RewardBanner*> rows = p.ListRows({"RowA", "RowB", "RowC"});
    p.Click();
    EXPECT_TRUE(rows[0]->countDownRunning);
    EXPECT_TRUE(rows[1]->countDownRunning);
    EXPECT_FALSE(rows[2]->countDownRunning) << "a shown row is not counted again";
    EXPECT_EQ(p.sounds, std::vector<std::string>{"CueMenuButton"});
    p.Step(30);
    EXPECT_EQ(p.fader->mode, ScreenFader::kIdle);
    EXPECT_FALSE(p.fader->gameObject().GetComponent<ScreenTexture>()->enabled());
}

TEST(MenuButton, WithEveryRowShownItFlashesAndGoesOnToTheResultsBankingOnce) {
    Panel p(MenuButton::kRewardOrResults, Row("RowA", true) + "," + R"(
        {"name": "ResultsScreenObject", "components": [
            {"type": "RunResultsScreen", "resultsScreenPrefab": "prefab:ResultsScreenPanel",
             "resultsCamera": "/ResultsCameraObject"}]},
        {"name": "ResultsCameraObject", "position": [0, -200, 0],
         "components": [{"type": "Camera", "enabled": false}]},
        {"name": "RunRecorderObject", "components": [{"type": "RunRecorder", "enabled": false}]},
        {"name": "DirectorObject", "components": [{"type": "RunDirector", "enabled": false}]},
        {"name": "PlayerObject", "components": [
            {"type": "PlayerRunController", "enabled": false, "coins": 7}]},)");
    p.ListRows({"RowA"});
    RunResultsScreen* results = RunResultsScreen::Find(p.engine->scene());
    ASSERT_NE(results, nullptr);

    p.Click();
    EXPECT_EQ(p.fader->mode, ScreenFader::kFlashIn);
    EXPECT_TRUE(p.sounds.empty());
    // The results wait 0.3 s of game time after the flash began; a second tap meanwhile is
    // ignored.
    p.Step(5);
    p.Click();
    p.Step(10);
    EXPECT_EQ(results->presentationState, RunResultsScreen::kNothingPresented);
    EXPECT_EQ(p.engine->prefs().GetInt(keys::CoinBalance.name), 0);
    p.Step(10);
    EXPECT_EQ(results->presentationState, RunResultsScreen::kPresenting);
    EXPECT_EQ(p.engine->prefs().GetInt(keys::CoinBalance.name), 7);
    int instances = 0;
    p.engine->scene().ForEachObject(
        [&](GameObject& o) { instances += o.name == ids::ResultsPanelObject ? 1 : 0; });
    EXPECT_EQ(instances, 1);

    // Another press builds the results again but banks nothing more.
    p.Step(60);
    p.Click();
    p.Step(30);
    EXPECT_EQ(results->presentationState, RunResultsScreen::kPresenting);
    EXPECT_EQ(p.engine->prefs().GetInt(keys::CoinBalance.name), 7);
}

TEST(MenuButton, ParentBannerCountsDownOnceThenTheButtonIsOff) {
    // The button is a child of the row; the panel's own button is moved out of the way.
    Panel p(MenuButton::kParentBanner, Row("RowA", false, R"(,
        {"name": "RowButton", "position": [50, 0, 10], "scale": [3, 1, 0.3],
         "components": [{"type": "BoxCollider"}, {"type": "MenuButton", "buttonId": 8}]})") +
                                           ",");
    p.button->transform().setPosition(Vector3(0.0f, 0.0f, -100.0f));
    RewardBanner* banner = p.engine->scene().Find("RowA")->GetComponent<RewardBanner>();
    Collider* collider = p.engine->scene().Find("RowButton")->GetComponent<Collider>();

    p.Click();
    EXPECT_TRUE(banner->countDownRunning);
    EXPECT_FALSE(collider->enabled());
    EXPECT_EQ(p.sounds, std::vector<std::string>{"CueMenuButton"});
    p.Step(30);
    ASSERT_FALSE(banner->countDownRunning) << "the count-down of 3 is over";
    ASSERT_TRUE(banner->shown);

    p.Click();
    EXPECT_FALSE(banner->countDownRunning);
    EXPECT_EQ(p.sounds.size(), 1u);
}

}  // namespace
}  // namespace sb
