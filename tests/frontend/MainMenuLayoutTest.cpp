// The main menu's set-up: anchors and spot fader, the settings' music and menu sound, the
// link-prompt count and prompt, the ads; the tilt parallax; the letterbox of generations 13/14.
#include "frontend/MainMenuLayout.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "frontend/LetterboxCamera.h"
#include "frontend/SceneController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenTexture.h"
#include "platform/services/BannerAds.h"
#include "platform/services/Services.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"
#include "world/SoundBoard.h"

namespace sb {
namespace {

// A switched-off part of the prompt panel: renderer, and collider for the buttons.
std::string PromptPart(const char* name, bool button) {
    // The components array is left open by the first two literals so that a button can add its
    // collider as one more element. The closing literal ends the array and the object in both
    // cases.
    return std::string(R"({"name": ")") + name + R"(", "components": [
        {"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "enabled": false})" +
           (button ? R"(, {"type": "BoxCollider", "enabled": false})" : "") + "]}";
}

// The engine with the whole menu scene in it, plus a record of the service calls it traces. The
// trace listener keeps the address of this object, so a Menu must stay where it was built; a
// copied or moved one would not receive the calls.
struct Menu {
    std::unique_ptr<Engine> engine;
    std::vector<Json> calls;  // service calls, in order
    MainMenuLayout* layout = nullptr;

    explicit Menu(std::vector<std::pair<const char*, int>> prefs, int generation = 0) {
        engine = std::make_unique<Engine>(EngineOptions{
            .contentDir = SB_CONTENT_DIR, .deviceGeneration = generation, .quietLog = true});
        // Installed before the banner and the scene are made, so that calls from their set-up are
        // recorded too. Service events without a "call" entry are dropped.
        engine->trace().SetListener([this](const Json& e) {
            if (e["kind"] == "service" && e.contains("call")) calls.push_back(e);
        });
        // The settings go in before the scene is added, so the components find them already stored
        // when they start.
        for (auto [key, value] : prefs)
            engine->prefs().SetInt(key, value);
        // Gives the menu a banner to take away; without it, the check that no banner is showing
        // would prove nothing about the removal.
        engine->services().bannerAds().CreateBanner("unit", 4, 1);
        // What the menu is expected to switch on (music, board source, backdrop camera, prompt
        // parts) starts disabled, so finding it enabled later means that code switched it on.
        // TiltObject starts at a turn of 180 degrees, which the tilt test adds to.
        test::AddSceneText(*engine, R"({"objects": [
          {"name": "SceneControllerObject", "components": [{"type": "SceneController"}]},
          {"name": "SpotFaderObject", "components": [{"type": "ScreenTexture", "enabled": false}]},
          {"name": "MusicObject", "components": [
              {"type": "AudioSource", "enabled": false, "playOnAwake": false, "clip": "MenuMusic"}]},
          {"name": "SecondSoundBoardObject", "components": [
              {"type": "AudioSource", "enabled": false, "playOnAwake": false},
              {"type": "SoundBoard"}]},
          {"name": "BackdropCameraObject", "components": [{"type": "Camera", "enabled": false}]},
          {"name": "LookTarget", "position": [0, 0, 20]},
          {"name": "TiltObject", "euler": [0, 180, 0]},
          {"name": "TopRight"}, {"name": "BottomRight"}, {"name": "BottomLeft"},
          {"name": "MenuCameraObject", "position": [0, 0, -10], "components": [
              {"type": "Camera"}, {"type": "LetterboxCamera"},
              {"type": "MainMenuLayout", "menuCamera": "/MenuCameraObject",
               "lookAtTarget": "/LookTarget", "tiltObject": "/TiltObject",
               "topRightAnchor": "/TopRight", "bottomRightAnchor": "/BottomRight",
               "bottomLeftAnchor": "/BottomLeft"}]},
          {"name": "LinkPromptObject", "components": [
              {"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer", "enabled": false}],
           "children": [)" + PromptPart("LinkPromptButtonA", true) +
                                        "," + PromptPart("LinkPromptButtonB", true) + "," +
                                        PromptPart("LinkPromptPartC", false) + "," +
                                        PromptPart("LinkPromptPartD", false) + "]}]}");
        layout = Find("MenuCameraObject")->GetComponent<MainMenuLayout>();
    }

    GameObject* Find(std::string_view name) { return engine->scene().Find(name); }
    // Converts seconds to frames at 60 a second. Adding 0.5 before the cast rounds to the nearest
    // frame, so 1.4 s gives 84 frames even if the product falls just below 84.
    void Seconds(double s) { test::StepFrames(*engine, static_cast<int>(s * 60.0 + 0.5)); }
    bool Locked() {
        return Find(ids::SceneControllerObject)->GetComponent<SceneController>()->actionsLocked;
    }
    // Every part of the prompt shows (renderers; colliders of the buttons).
    bool PromptShown() {
        // One part that is off is enough for false, so false means "not completely shown", not
        // "completely hidden".
        Transform& panel = Find(ids::LinkPromptObject)->transform();
        bool all = panel.gameObject().GetComponent<Renderer>()->enabled();
        for (Transform* part : panel.children()) {
            all = all && part->gameObject().GetComponent<Renderer>()->enabled();
            // Parts C and D carry no collider and are judged by their renderer alone.
            if (auto* collider = part->gameObject().GetComponent<Collider>()) {
                all = all && collider->enabled();
            }
        }
        return all;
    }
    // Matches the two names only; arguments and the number of calls play no part.
    bool Called(std::string_view service, std::string_view call) {
        for (const Json& e : calls) {
            if (e["service"] == service && e["call"] == call) return true;
        }
        return false;
    }
};

// One row of the table: the three stored settings before the menu opens, then the visit count and
// the prompt expected afterwards.
struct PromptCase {
    const char* name;
    int launches;
    int accepted;
    int storedVisits;
    int visitsAfter;
    bool prompt;
};

class LinkPromptCount : public ::testing::TestWithParam<PromptCase> {};

// Stored 4 is written back as 5 with no prompt, and stored 5 as 6 with one, so the limit of four
// applies to the value before this visit is added.
TEST_P(LinkPromptCount, CountsFromTheSecondLaunchUntilAcceptedAndOpensAboveFour) {
    const PromptCase& c = GetParam();
    Menu m({{"LaunchCount", c.launches},
            {"LinkPromptAccepted", c.accepted},
            {"LinkPromptMenuVisits", c.storedVisits}});
    // The checks stand on both sides of the moment the menu acts: nothing after 84 frames (1.4 s),
    // everything done after 96 (1.6 s).
    m.Seconds(1.4);
    EXPECT_EQ(m.engine->prefs().GetInt(keys::LinkPromptMenuVisits.name), c.storedVisits);
    EXPECT_FALSE(m.Called("interstitialAds", "ShowInterstitial"));
    m.Seconds(0.2);
    EXPECT_EQ(m.engine->prefs().GetInt(keys::LinkPromptMenuVisits.name), c.visitsAfter);
    EXPECT_EQ(m.PromptShown(), c.prompt);
    // The lock must follow the prompt exactly: on while it is open, and off when the visit was
    // merely counted.
    EXPECT_EQ(m.Locked(), c.prompt);
    // The ads, whatever the count: the cached query, the show request and the banner's removal.
    EXPECT_TRUE(m.Called("interstitialAds", "ShowInterstitial"));
    EXPECT_FALSE(m.engine->services().bannerAds().isShowing());
}

// FirstLaunch stores 7, already above four, to show that the launch condition comes first.
// Accepted does the same for a link already taken. Saturates starts at INT_MAX, where adding one
// would overflow a signed int; the count must stay there and still open the prompt.
INSTANTIATE_TEST_SUITE_P(Cases, LinkPromptCount,
                         ::testing::Values(PromptCase{"FirstLaunch", 1, 0, 7, 7, false},
                                           PromptCase{"StoredFour", 2, 0, 4, 5, false},
                                           PromptCase{"StoredFive", 3, 0, 5, 6, true},
                                           PromptCase{"Accepted", 9, 1, 9, 9, false},
                                           PromptCase{"Saturates", 2, 0, INT_MAX, INT_MAX, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(MainMenuLayout, SettingsSwitchTheMusicAndTheMenuBoardOnAndLeaveThemOtherwise) {
    for (int on : {1, 0}) {
        SCOPED_TRACE(on);
        Menu m({{"MusicEnabled", on}, {"SoundEnabled", on}});
        m.Seconds(0.1);
        auto* music = m.Find(ids::MusicObject)->GetComponent<AudioSource>();
        GameObject* boardObject = m.Find(ids::SecondSoundBoardObject);
        EXPECT_EQ(music->enabled(), on == 1);
        // The scene turns playOnAwake off, so the source is expected to be started as well as
        // enabled.
        EXPECT_EQ(music->isPlaying(), on == 1);
        EXPECT_EQ(boardObject->GetComponent<AudioSource>()->enabled(), on == 1);
        EXPECT_EQ(boardObject->GetComponent<SoundBoard>()->soundOn, on == 1);
    }
}

TEST(MainMenuLayout, AnchorsSitAtTheViewCornersAndTheSpotFaderIsACentredHalfWidthSquare) {
    Menu m({});
    m.Seconds(0.05);
    const Camera* camera = m.Find("MenuCameraObject")->GetComponent<Camera>();
    // Viewport fractions: x runs from 0 at the left to 1 at the right, y from 0 at the bottom to 1
    // at the top.
    const struct {
        const char* anchor;
        float x, y;
    } corners[] = {{"TopRight", 1, 1}, {"BottomRight", 1, 0}, {"BottomLeft", 0, 0}};
    for (const auto& c : corners) {
        SCOPED_TRACE(c.anchor);
        // The anchors are roots here, so local is world; placed before the first tilt step.
        const Vector3 expected = camera->ViewportToWorldPoint(Vector3(c.x, c.y, 0.5f));
        const Vector3 got = m.Find(c.anchor)->transform().localPosition();
        EXPECT_NEAR(got.x, expected.x, 0.05f);
        EXPECT_NEAR(got.y, expected.y, 0.05f);
    }
    // 640 x 960 pixels: a 320-pixel square around the centre.
    const Rect inset = m.Find(ids::SpotFaderObject)->GetComponent<ScreenTexture>()->pixelInset();
    // Half of 640 is 320; the margins are (640 - 320) / 2 = 160 and (960 - 320) / 2 = 320. The
    // extra parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ(inset, (Rect{160, 320, 320, 320}));
}

TEST(MainMenuLayout, TiltBeyondThePointThreeLimitMovesTheViewNoFurther) {
    // Builds a new Menu for each tilt, so no run starts from where another ended.
    const auto settle = [](float tilt) {
        Menu m({});
        m.engine->input().QueueEvent(InputEvent::Tilt(tilt));
        // 1200 frames, so that the resting place is compared and not a point on the way to it.
        m.Seconds(20.0);
        // The pair holds copies, which outlive the engine destroyed on return.
        return std::pair{m.Find("MenuCameraObject")->transform().localPosition(),
                         m.Find("TiltObject")->transform().localEulerAngles()};
    };
    for (float sign : {1.0f, -1.0f}) {
        SCOPED_TRACE(sign);
        const auto [atLimit, turnAtLimit] = settle(0.3f * sign);
        // Without the limit, a tilt of 2 would give 4 x 2 = 8 for the position and 180 + 20 = 200
        // degrees for the turn.
        const auto [beyond, turnBeyond] = settle(2.0f * sign);
        EXPECT_NEAR(beyond.x, 1.2f * sign, 1e-3f);  // 4 x 0.3
        // Compared with the run at the limit under a tighter tolerance than with the computed
        // figure: both runs must end in the same place.
        EXPECT_NEAR(beyond.x, atLimit.x, 1e-5f);
        EXPECT_NEAR(turnBeyond.y, 180.0f + 3.0f * sign, 1e-2f);  // 180 + 10 x 0.3
        EXPECT_NEAR(turnBeyond.y, turnAtLimit.y, 1e-4f);
    }
}

TEST(LetterboxCamera, GenerationsThirteenAndFourteenGetTheBandAndTheBackdrop) {
    // 17 and 18 are the counter-examples, which must keep the full view and leave the backdrop
    // camera off.
    for (int generation : {13, 14, 17, 18}) {
        SCOPED_TRACE(generation);
        Menu m({}, generation);
        m.Seconds(0.05);
        const bool boxed = generation == 13 || generation == 14;
        const Rect rect = m.Find("MenuCameraObject")->GetComponent<Camera>()->rect();
        EXPECT_EQ(rect, boxed ? LetterboxCamera::kBand : (Rect{0, 0, 1, 1}));
        EXPECT_EQ(m.Find(ids::BackdropCameraObject)->GetComponent<Camera>()->enabled(), boxed);
    }
}

}  // namespace
}  // namespace sb
