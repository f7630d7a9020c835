// The missions menu button: the badge of open missions by table, press, drag off and release,
// the glow, the page pans and the missions scene it opens; without its ray camera it ignores
// presses.
//
// The pointer is the first touch (no mouse in these engines), which also holds the press button.
// The main camera looks along +z from the origin and carries the ray camera (switched off, at
// the same pose) and the button, a box 10 units ahead under the screen's centre.
#include "progression/MissionsMenuButton.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestEngine.h"
#include "platform/core/FixedWallClock.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/TextMesh.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

constexpr float kOnX = 320.0f, kOnY = 480.0f;  // the screen's centre: on the button
constexpr float kOffX = 20.0f, kOffY = 20.0f;  // a corner: off the button

DateTime Noon() {
    return *DateTime::FromParts(2030, 6, 15, 12);
}

struct Page {
    std::unique_ptr<test::TempDir> dir = std::make_unique<test::TempDir>("sb-missions-button");
    std::unique_ptr<Engine> engine;
    MissionsMenuButton* button = nullptr;

    // `prepare` writes the store before the button starts.
    explicit Page(int id, bool withRayCamera = true,
                  const std::function<void(PrefAccess)>& prepare = {}) {
        EngineOptions options;
        options.dataDir = dir->path();
        options.quietLog = true;
        engine = std::make_unique<Engine>(options);
        engine->SetClock(std::make_unique<FixedWallClock>(Noon()));
        if (prepare) prepare(PrefAccess(engine->prefs()));
        const std::string alt = withRayCamera ? R"({"name": "AltCameraObject", "components": [
                              {"type": "Camera", "enabled": false}]},)"
                                              : "";
        test::AddSceneText(*engine, R"({"objects": [
          {"name": "MainCameraObject", "tag": "MainCamera", "components": [{"type": "Camera"}],
           "children": [)" + alt + R"(
            {"name": "PageButton", "position": [0, 0, 10], "scale": [3, 1, 0.3],
             "components": [{"type": "MeshFilter", "mesh": "Cube"},
                            {"type": "MeshRenderer", "sharedMaterial": "ui/MenuButton"},
                            {"type": "BoxCollider"},
                            {"type": "MissionsMenuButton", "buttonId": )" +
                                        std::to_string(id) + R"(}],
             "children": [{"name": "BadgeChild", "components": [{"type": "TextMesh"}]}]}]}]})");
        button = engine->scene().Find("PageButton")->GetComponent<MissionsMenuButton>();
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
    float CameraX() {
        return engine->scene().Find(ids::MainCameraObject)->transform().position().x;
    }
    std::string Badge() {
        return engine->scene()
            .Find("/MainCameraObject/PageButton/BadgeChild")
            ->GetComponent<TextMesh>()
            ->text();
    }
    float EaseFactor() const {
        return 1.0f - MissionsMenuButton::kGlowEaseRate * engine->time().deltaTime();
    }
};

TEST(MissionsMenuButton, TheBadgeCountsTheOpenDailyMissionAndTheWeeklyOnesNotPaid) {
    struct Case {
        const char* name;
        std::optional<TimeSpan> dailyAge;  // none: no date stored
        int paid[3];
        const char* badge;
    };
    const TimeSpan twelve = TimeSpan::FromHours(12);
    const Case cases[] = {
        {"daily waiting, all paid", twelve, {1, 1, 1}, "0"},
        {"a fresh set after the wait", twelve + TimeSpan::FromSeconds(1), {0, 0, 0}, "4"},
        {"a paid flag of 2 counts as not paid", TimeSpan::FromHours(3), {2, 1, 1}, "1"},
        {"no date: the daily mission is not open", std::nullopt, {0, 0, 0}, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Page p(MissionsMenuButton::kPage1, true, [&](PrefAccess prefs) {
            if (c.dailyAge) prefs.SetDate(keys::DailyMissionsDate, Noon() - *c.dailyAge);
            for (int slot = 1; slot <= 3; ++slot)
                prefs.SetInt(keys::WeeklyMissionPaid, slot, c.paid[slot - 1]);
        });
        EXPECT_EQ(p.Badge(), c.badge);
    }
}

TEST(MissionsMenuButton, PressDraggedOffAndReleasedDoesNothingWhileTheGlowFades) {
    Page p(MissionsMenuButton::kPage2);
    p.Press();
    EXPECT_TRUE(p.button->pressed);
    EXPECT_NEAR(p.button->glow, MissionsMenuButton::kGlowStep * p.EaseFactor(), 1e-6f);
    p.Step(3);
    EXPECT_GT(p.button->glow, MissionsMenuButton::kGlowStep * 2) << "held on the button";

    p.Move(kOffX, kOffY);
    for (int frame = 0; frame < 10; ++frame) {
        const float before = p.button->glow;
        p.Step();
        EXPECT_NEAR(p.button->glow, before * p.EaseFactor(), 1e-6f) << "frame " << frame;
        EXPECT_FLOAT_EQ(p.button->glowMaterial->GetFloat(ids::FloatPropertyC), p.button->glow);
    }
    p.Release(kOffX, kOffY);
    EXPECT_FALSE(p.button->pressed);
    EXPECT_FLOAT_EQ(p.CameraX(), 0.0f);

    // A press off the button is no press; a release after coming back onto it counts.
    p.Press(kOffX, kOffY);
    EXPECT_FALSE(p.button->pressed);
    p.Release(kOffX, kOffY);
    p.Press();
    p.Move(kOffX, kOffY);
    p.Move(kOnX, kOnY);
    p.Release();
    EXPECT_FLOAT_EQ(p.CameraX(), 100.0f);
}

TEST(MissionsMenuButton, PagesPanTheMainCameraAndIdFourOpensTheMissionsSceneOnItsFirstPage) {
    for (int id : {1, 2, 3, 7}) {
        SCOPED_TRACE(id);
        Page p(id);
        p.engine->scene().Find(ids::MainCameraObject)->transform().setPosition({50, 2, -1});
        p.Press();
        p.Release();
        const float expected[] = {0.0f, 100.0f, 200.0f};
        const Vector3 at = p.engine->scene().Find(ids::MainCameraObject)->transform().position();
        EXPECT_FLOAT_EQ(at.x, id <= 3 ? expected[id - 1] : 50.0f);
        EXPECT_FLOAT_EQ(at.y, 2.0f);
        EXPECT_FLOAT_EQ(at.z, -1.0f);
    }

    // A menu action asked for the third page; the button still opens the first.
    Page p(MissionsMenuButton::kOpenMissions, true,
           [](PrefAccess prefs) { prefs.SetInt(keys::MissionsPageRequest, 1); });
    p.Press();
    p.Release();
    EXPECT_EQ(p.engine->scene().loadedLevelName(), ids::MissionsScene);
    EXPECT_EQ(PrefAccess(p.engine->prefs()).GetInt(keys::MissionsPageRequest), 0);
    p.Step();
    EXPECT_FLOAT_EQ(p.CameraX(), 0.0f);
}

TEST(MissionsMenuButton, WithoutItsRayCameraPressesAreIgnoredAndTheBadgeIsStillWritten) {
    Page p(MissionsMenuButton::kPage3, false);
    EXPECT_FALSE(p.button->rayCamera);
    EXPECT_EQ(p.Badge(), "3");
    p.Press();
    EXPECT_FALSE(p.button->pressed);
    p.Release();
    EXPECT_FLOAT_EQ(p.CameraX(), 0.0f);
}

}  // namespace
}  // namespace sb
