// The generic 3D button (press, travel, click, the flag's life) and the link that turns its click
// into the missions scene. The pointer is the first touch (it also holds the press button); the
// camera at the origin looks along +z at a box 10 units ahead, under the screen's centre.
#include "frontend/TouchButton3D.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "frontend/SceneLinkButton.h"
#include "platform/core/Engine.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

constexpr float kX = 320.0f, kY = 480.0f;  // the screen's centre: on the button

struct Buttons {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    TouchButton3D* button = nullptr;
    std::vector<std::string> levelEvents;  // trace lines naming MissionsScene

    explicit Buttons(const std::string& buttonFields, const std::string& extra = "") {
        engine->trace().SetListener([this](const Json& e) {
            if (e.dump().find("MissionsScene") != std::string::npos)
                levelEvents.push_back(e.dump());
        });
        test::AddSceneText(*engine, R"({"objects": [)" + extra + R"(
          {"name": "RayCamera", "components": [{"type": "Camera"}]},
          {"name": "OtherCamera", "position": [0, 50, 0], "components": [{"type": "Camera", "enabled": false}]},
          {"name": "ButtonObject", "position": [0, 0, 10], "scale": [4, 2, 0.5],
           "components": [{"type": "BoxCollider"}, {"type": "TouchButton3D")" +
                                        buttonFields + "}]}]}");
        button = engine->scene().Find("ButtonObject")->GetComponent<TouchButton3D>();
        test::StepFrames(*engine, 1);
    }
    void Touch(InputEvent e) {
        engine->input().QueueEvent(std::move(e));
        test::StepFrames(*engine, 1);
    }
};

// A press at the centre, moves through `path` (pixel offsets from the press point), then the
// release back at the centre.
struct TapCase {
    const char* name;
    std::vector<float> path;
    bool clicks;
};

class TouchButtonTap : public ::testing::TestWithParam<TapCase> {};

TEST_P(TouchButtonTap, ClicksOnlyWithinSeventyPixelsOfThePressEvenIfThePointerComesBack) {
    Buttons b(R"(, "rayCamera": "/RayCamera")");
    b.Touch(InputEvent::TouchDown(0, kX, kY));
    EXPECT_TRUE(b.button->pressed);
    for (float dx : GetParam().path)
        b.Touch(InputEvent::TouchMove(0, kX + dx, kY));
    b.Touch(InputEvent::TouchUp(0, kX, kY));
    EXPECT_EQ(b.button->clicked, GetParam().clicks);
    // The click lasts until the button's next update.
    test::StepFrames(*b.engine, 1);
    EXPECT_FALSE(b.button->clicked);
}

INSTANTIATE_TEST_SUITE_P(Travel, TouchButtonTap,
                         ::testing::Values(TapCase{"Still", {}, true},
                                           TapCase{"Seventy", {30, 70, 10}, true},
                                           TapCase{"SeventyOneAndBack", {71, 0}, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(TouchButton3D, ReleaseOffTheColliderAfterTravelInsideTheLimitDoesNotClick) {
    Buttons b(R"(, "rayCamera": "/RayCamera")");
    b.Touch(InputEvent::TouchDown(0, kX, kY));
    b.Touch(InputEvent::TouchUp(0, kX, kY + 300));  // off the box, but beyond 70 pixels too
    b.Touch(InputEvent::TouchDown(0, kX, kY));
    b.Touch(InputEvent::TouchMove(0, kX + 60, kY + 30));
    b.Touch(InputEvent::TouchUp(0, 20, 20));
    EXPECT_FALSE(b.button->clicked);
}

TEST(TouchButton3D, OnlyItsOwnColliderCountsAndNothingInFrontBlocksIt) {
    Buttons b(
        R"(, "rayCamera": "/RayCamera")",
        R"({"name": "Blocker", "position": [0, 0, 5], "components": [{"type": "BoxCollider"}]},)");
    b.Touch(InputEvent::TouchDown(0, kX, kY));
    b.Touch(InputEvent::TouchUp(0, kX, kY));
    EXPECT_TRUE(b.button->clicked);
}

TEST(TouchButton3D, WithoutARayCameraPressesAreIgnoredAndTheOverrideWins) {
    Buttons none("");
    none.Touch(InputEvent::TouchDown(0, kX, kY));
    EXPECT_FALSE(none.button->pressed);

    // The override camera looks from 50 units up, past the button: the ray misses.
    Buttons overridden(R"(, "rayCamera": "/RayCamera", "overrideCamera": "/OtherCamera")");
    EXPECT_EQ(overridden.button->rayCamera.get(),
              overridden.engine->scene().Find("OtherCamera")->GetComponent<Camera>());
    overridden.Touch(InputEvent::TouchDown(0, kX, kY));
    EXPECT_FALSE(overridden.button->pressed);
}

TEST(SceneLinkButton, TakesTheAltCameraAfterAFrameAndTurnsAClickIntoTheMissionsFirstPage) {
    Buttons b("", R"(
        {"name": "AltCameraObject", "components": [{"type": "Camera", "enabled": false}]},
        {"name": "LinkObject", "components": [
            {"type": "SceneLinkButton", "touchButton": "/ButtonObject"}]},)");
    b.engine->prefs().SetInt(keys::MissionsPageRequest, 1);
    // Started in the first frame; the camera follows one frame later.
    test::StepFrames(*b.engine, 1);
    Camera* alt = b.engine->scene().Find(ids::AltCameraObject)->GetComponent<Camera>();
    EXPECT_EQ(b.button->rayCamera.get(), alt);
    EXPECT_TRUE(b.levelEvents.empty());

    // A disabled camera still casts the rays.
    b.Touch(InputEvent::TouchDown(0, kX, kY));
    b.Touch(InputEvent::TouchUp(0, kX, kY));
    // The link runs before the button here, so it takes the click in the next frame.
    test::StepFrames(*b.engine, 1);
    EXPECT_EQ(b.engine->prefs().GetInt(keys::MissionsPageRequest.name), 0);
    EXPECT_FALSE(b.levelEvents.empty()) << "a load of MissionsScene";
}

}  // namespace
}  // namespace sb
