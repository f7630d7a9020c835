// The menu's decoration panel: its date windows (strict bounds, unreadable dates), the refresh
// (first visit, B's window, A's window with its half turn, both, none) with its toggles, icons
// and tints, and the panel in MainMenuScene on the showroom vehicle, tapped for real.
#include "frontend/SeasonalDecorationPanel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestEngine.h"
#include "frontend/TouchButton3D.h"
#include "platform/core/Color.h"
#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/FixedWallClock.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "shared/DecorationPoseTables.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

// Dereferences the parse result without testing it, so pass only text in the stored form
// "yyyy-MM-dd HH:mm:ss". Unreadable dates are tested through the panel's windowDates instead.
DateTime At(const char* text) {
    return *DateTime::ParseStored(text);
}

// One moment for each case: kInsideB is in a window of B only, kInsideA is in A's second window
// (2026-12-10 to 2027-01-07), and kOutside is in neither decoration's windows.
constexpr const char* kInsideB = "2026-10-25 12:00:00";
constexpr const char* kInsideA = "2026-12-20 12:00:00";
constexpr const char* kOutside = "2027-03-01 12:00:00";

// The tint tells whether a decoration is being shown, not what its saved toggle says: in B's
// window A's toggle is 1, yet A's icon is kDim.
const Color kBright = Color32(150, 150, 150, 255).ToColor();
const Color kDim = Color32(100, 100, 100, 255).ToColor();

// A panel with its two icons (inactive, each with its button as a child), a camera, and a model
// turned a quarter about y with its anchor.
struct Panel {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    // Borrowed from the engine, which owns the clock once SetClock has taken it. Tests move the
    // date through this pointer.
    FixedWallClock* clock = nullptr;
    SeasonalDecorationPanel* panel = nullptr;

    // The clock and the vehicle index are set before the scene is added, so the panel never sees
    // another date or vehicle. With `anchor` false the model's child is named "Other", and a
    // search for the anchor finds nothing.
    explicit Panel(const char* now, bool anchor = true) {
        auto owned = std::make_unique<FixedWallClock>(At(now));
        clock = owned.get();
        engine->SetClock(std::move(owned));
        // Index 6 selects row 6 of the pose tables, which the expected position of B below relies
        // on.
        engine->prefs().SetInt(keys::SelectedVehicleIndex.name, 6);
        // Builds one icon as JSON. It starts inactive, so an icon found active later must have
        // been switched on by the panel.
        auto icon = [](const char* name, const char* material, const char* button) {
            return std::string(R"({"name": ")") + name + R"(", "active": false, "components": [
                {"type": "MeshFilter", "mesh": "Quad"},
                {"type": "MeshRenderer", "sharedMaterial": ")" +
                   material + R"("}], "children": [{"name": ")" + button +
                   R"(", "components": [{"type": "BoxCollider"},
                   {"type": "TouchButton3D", "rayCamera": "/PanelCamera"}]}]})";
        };
        // The three lists all run B, then A, so slot 0 is B and slot 1 is A in the toggle buttons,
        // the icons and the prefabs. DateWindowCheck takes the same index.
        test::AddSceneText(*engine, std::string(R"({"objects": [
          {"name": "PanelCamera", "position": [0, 0, -500], "components": [
              {"type": "Camera", "orthographic": true, "orthographicSize": 5}]},
          {"name": "Panel", "components": [{"type": "SeasonalDecorationPanel",
              "panelCamera": "/PanelCamera",
              "toggleButtons": ["/Panel/IconB/ButtonB", "/Panel/IconA/ButtonA"],
              "toggleIcons": ["/Panel/IconB", "/Panel/IconA"],
              "decorationPrefabs": ["prefab:DecorationB", "prefab:DecorationA"]}],
           "children": [)") + icon("IconB", "decorations/DecorationIconB", "ButtonB") +
                                        ", " +
                                        icon("IconA", "decorations/DecorationIconA", "ButtonA") +
                                        R"(]},
          {"name": "Model", "euler": [0, 90, 0], "children": [
              {"name": ")" + std::string(anchor ? ids::DecorationAnchorObject : "Other") +
                                        R"(", "position": [0, 0.9, 0]}]}]})");
        panel = engine->scene().Find("Panel")->GetComponent<SeasonalDecorationPanel>();
    }
    GameObject* Icon(int slot) const { return panel->toggleIcons[static_cast<size_t>(slot)].get(); }
    Color Tint(int slot) const {
        return Icon(slot)->GetComponent<Renderer>()->material()->GetColor(ids::MaterialPropertyE);
    }
    int Key(const PrefKey& key) const { return engine->prefs().GetInt(key.name); }
    // The decoration under the anchor once this frame's removals are done.
    Transform* Shown(const char* name) {
        // Each call moves the engine on by one frame, which matters to a test that counts frames.
        // The result is null both when the decoration is gone and when there is no anchor.
        test::StepFrames(*engine, 1);
        Transform* anchor =
            engine->scene().Find("Model")->transform().Find(ids::DecorationAnchorObject);
        return anchor ? anchor->Find(name) : nullptr;
    }
    // Sets the click flag by hand and runs the panel's check at once, so neither the camera ray
    // nor the button's own update takes part. The menu test at the end covers that route with a
    // real touch.
    void Tap(int slot) {
        panel->toggleButtons[static_cast<size_t>(slot)]->clicked = true;
        panel->CheckDecorationButtons();
    }
};

struct WindowCase {
    const char* name;
    const char* now;
    // The decoration to ask about: 0 for B, 1 for A. Other values must give false.
    int index;
    bool open;
};

class DateWindowCheck : public ::testing::TestWithParam<WindowCase> {};

// No frame is stepped here, so the answer depends on the clock, the dates and the index alone, not
// on the panel's refresh.
TEST_P(DateWindowCheck, IsOpenStrictlyInsideAWindowOfItsDecoration) {
    Panel p(GetParam().now);
    EXPECT_EQ(p.panel->DateWindowCheck(GetParam().index), GetParam().open);
}

// Both bounds are exclusive. A's second window starts at 2026-12-10 00:00:00: that second is still
// closed, one second later is open, and the end at 2027-01-07 00:00:00 is closed again. Indexes 2
// and -1 must answer false rather than read beyond the dates.
INSTANTIATE_TEST_SUITE_P(
    Dates, DateWindowCheck,
    ::testing::Values(WindowCase{"BInsideSecond", kInsideB, 0, true},
                      WindowCase{"AOutsideInB", kInsideB, 1, false},
                      WindowCase{"AInsideSecond", kInsideA, 1, true},
                      WindowCase{"AInsideFirst", "2025-12-31 23:59:59", 1, true},
                      WindowCase{"AAtStart", "2026-12-10 00:00:00", 1, false},
                      WindowCase{"ASecondAfterStart", "2026-12-10 00:00:01", 1, true},
                      WindowCase{"AAtEnd", "2027-01-07 00:00:00", 1, false},
                      WindowCase{"BAtEnd", "2025-11-03 00:00:00", 0, false},
                      WindowCase{"Outside", kOutside, 0, false},
                      WindowCase{"IndexTwo", kInsideA, 2, false},
                      WindowCase{"IndexMinusOne", kInsideB, -1, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(DateWindowCheckDates, AnUnreadableBoundClosesOnlyItsOwnWindow) {
    Panel p(kInsideA);
    // The clock stands at 2026-12-20, between the window's real bounds, so the false below comes
    // from the unreadable start alone: such a bound does not count as open-ended.
    p.panel->windowDates[6] = "20.12.2026";  // A's second window start, a culture's form
    EXPECT_FALSE(p.panel->DateWindowCheck(1));
    // The same panel is asked again after the clock moves, which works because the check reads the
    // time on each call.
    p.clock->Set(At("2025-12-20 12:00:00"));  // A's first window still opens
    EXPECT_TRUE(p.panel->DateWindowCheck(1));
    p.panel->windowDates[1] = "";
    p.clock->Set(At("2025-10-25 12:00:00"));
    EXPECT_FALSE(p.panel->DateWindowCheck(0));
}

// Follows a first visit through start, refresh and two taps. The taps must undo each other in the
// saved key, the tint and the decoration under the anchor.
TEST(SeasonalDecorationPanel, FirstVisitInBsWindowShowsBAndItsButtonFlipsIt) {
    Panel p(kInsideB);
    // Set to 30 first, so that the 60 read below can only come from the panel.
    p.engine->time().setTargetFrameRate(30);
    test::StepFrames(*p.engine, 1);
    // At the top-left of the camera's view, depth 0.5; the refresh waits 0.1 s.
    const Vector3 corner(-5.0f * 640.0f / 960.0f, 5.0f, -499.5f);
    // The view is 640 x 960 with a half height of 5, so its left edge is at -5 x 640 / 960 =
    // -3.33. The camera's z of -500 plus the depth of 0.5 gives -499.5.
    EXPECT_LT((p.panel->transform().position() - corner).magnitude(), 1e-3f);
    EXPECT_EQ(p.engine->time().targetFrameRate(), 60);
    // Still 0 after one frame, which shows that the refresh is delayed and not part of the start.
    // Six more frames of 1/60 s carry it past 0.1 s.
    EXPECT_EQ(p.Key(keys::DecorationPanelSeen), 0);
    test::StepFrames(*p.engine, 6);

    EXPECT_EQ(p.Key(keys::DecorationPanelSeen), 1);
    EXPECT_EQ(p.Key(keys::DecorationToggleB), 1);
    // The first visit turns both toggles on, although only B's window is open. A is held back by
    // its date, not by its key.
    EXPECT_EQ(p.Key(keys::DecorationToggleA), 1);
    EXPECT_TRUE(p.Icon(0)->activeSelf());
    EXPECT_FALSE(p.Icon(1)->activeSelf());
    EXPECT_EQ(p.Tint(0), kBright);
    EXPECT_EQ(p.Tint(1), kDim);
    Transform* b = p.Shown("DecorationB");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(p.Shown("DecorationA"), nullptr);
    // Table B's row 6, as the run vehicle's tables give it.
    EXPECT_LT((b->localPosition() - Vector3(-0.21f, 0, 0)).magnitude(), 1e-4f);

    p.Tap(0);
    EXPECT_EQ(p.Key(keys::DecorationToggleB), 0);
    // The panel must clear the flag it has handled, or its next check would flip the toggle back.
    EXPECT_FALSE(p.panel->toggleButtons[0]->clicked);
    EXPECT_EQ(p.Tint(0), kDim);
    EXPECT_EQ(p.Shown("DecorationB"), nullptr);
    EXPECT_TRUE(p.Icon(0)->activeSelf());  // never deactivated

    p.Tap(0);
    EXPECT_EQ(p.Key(keys::DecorationToggleB), 1);
    EXPECT_EQ(p.Tint(0), kBright);
    EXPECT_NE(p.Shown("DecorationB"), nullptr);
    EXPECT_EQ(p.Key(keys::DecorationPanelSeen), 1);
}

TEST(SeasonalDecorationPanel, InAsWindowOnlyShowsATurnedByItsEulerRule) {
    Panel p(kInsideA);
    // Seven frames are about 0.117 s, just past the 0.1 s wait of the refresh.
    test::StepFrames(*p.engine, 7);
    EXPECT_FALSE(p.Icon(0)->activeSelf());
    EXPECT_TRUE(p.Icon(1)->activeSelf());
    EXPECT_EQ(p.Tint(1), kBright);
    EXPECT_EQ(p.Tint(0), kDim);
    Transform* a = p.Shown("DecorationA");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(p.Shown("DecorationB"), nullptr);

    // What table A alone gives under the same anchor, then z of the world angles + 180.
    Transform& reference = p.engine->scene().CreateObject("Reference").transform();
    // The reference goes under the same anchor before the table poses it, so that both transforms
    // share one parent and their local positions and world angles can be compared.
    reference.SetParent(a->parent());
    DecorationPoseTables::DecorationPoseTableA(p.engine->prefs(), reference);
    const Vector3 e = reference.eulerAngles();
    // Compares the angle between the two rotations, not the Euler numbers, since one rotation can
    // be written as several Euler triples.
    EXPECT_LT(Quaternion::Angle(a->rotation(), Quaternion::Euler(e.x, e.y, e.z + 180.0f)), 0.01f);
    EXPECT_LT((a->localPosition() - reference.localPosition()).magnitude(), 1e-4f);

    p.Tap(1);
    EXPECT_EQ(p.Key(keys::DecorationToggleA), 0);
    EXPECT_EQ(p.Tint(1), kDim);
    EXPECT_EQ(p.Shown("DecorationA"), nullptr);
}

// When both windows are open B wins: A gets no icon, no bright tint and no instance.
TEST(SeasonalDecorationPanel, BothWindowsOpenOnlyOfferB) {
    Panel p(kInsideB);
    // A's second window widened over B's.
    p.panel->windowDates[6] = "2026-10-01 00:00:00";
    // The date is changed before this first step because the refresh reads the windows about 0.1 s
    // in. A's window now runs from 2026-10-01 to 2027-01-07 and so contains the clock's
    // 2026-10-25.
    test::StepFrames(*p.engine, 7);
    EXPECT_TRUE(p.Icon(0)->activeSelf());
    EXPECT_FALSE(p.Icon(1)->activeSelf());
    EXPECT_TRUE(p.panel->showDecorationB);
    EXPECT_FALSE(p.panel->showDecorationA);
    EXPECT_EQ(p.Tint(1), kDim);
    EXPECT_NE(p.Shown("DecorationB"), nullptr);
    EXPECT_EQ(p.Shown("DecorationA"), nullptr);
}

TEST(SeasonalDecorationPanel, OutsideEveryWindowShowsNothingAndKeepsTheToggles) {
    Panel p(kOutside);
    // Marks the visit as a later one. The toggles get different values, so a refresh that reset
    // both to the same value would be caught.
    p.engine->prefs().SetInt(keys::DecorationPanelSeen.name, 1);
    p.engine->prefs().SetInt(keys::DecorationToggleB.name, 0);
    p.engine->prefs().SetInt(keys::DecorationToggleA.name, 1);
    test::StepFrames(*p.engine, 7);
    EXPECT_FALSE(p.Icon(0)->activeSelf());
    EXPECT_FALSE(p.Icon(1)->activeSelf());
    EXPECT_EQ(p.Key(keys::DecorationToggleB), 0);
    EXPECT_EQ(p.Key(keys::DecorationToggleA), 1);
    EXPECT_EQ(p.Shown("DecorationA"), nullptr);
    EXPECT_EQ(p.Shown("DecorationB"), nullptr);
    EXPECT_EQ(p.panel->decorationInstance.get(), nullptr);
}

TEST(SeasonalDecorationPanel, WithoutAnAnchorTheKeysAndIconsStillFollow) {
    // With no anchor there is nowhere to hang A, but the first-visit keys and the icon must still
    // be handled.
    Panel p(kInsideA, false);
    test::StepFrames(*p.engine, 7);
    EXPECT_EQ(p.Key(keys::DecorationToggleA), 1);
    EXPECT_TRUE(p.Icon(1)->activeSelf());
    EXPECT_EQ(p.panel->decorationInstance.get(), nullptr);
}

// The real menu on the first visit inside A's window: the showroom vehicle wears A, and a tap on
// A's icon takes it off.
TEST(SeasonalDecorationPanelInMenu, WearsAOnTheShowroomVehicleUntilItsIconIsTapped) {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    // The clock has to be in place before the level loads, so that the menu's panel works from
    // this date.
    engine->SetClock(std::make_unique<FixedWallClock>(At(kInsideA)));
    engine->scene().LoadLevel(ids::MainMenuScene);
    // A full second, far more than the panel's 0.1 s wait, so the menu has started and the refresh
    // has run.
    test::StepFrames(*engine, 60);
    EXPECT_EQ(engine->prefs().GetInt(keys::DecorationPanelSeen.name), 1);
    EXPECT_EQ(engine->prefs().GetInt(keys::DecorationToggleA.name), 1);
    EXPECT_EQ(engine->prefs().GetInt(keys::DecorationToggleB.name), 1);
    GameObject* icon = engine->scene().Find("DecorationIconA");
    ASSERT_NE(icon, nullptr);
    GameObject* anchor = engine->scene().Find(ids::DecorationAnchorObject);
    ASSERT_NE(anchor, nullptr);
    EXPECT_NE(anchor->transform().Find("DecorationA"), nullptr);

    const Camera* camera = engine->scene().Find(ids::MenuCameraObject)->GetComponent<Camera>();
    // The tap point is worked out from where the icon really is, so the test holds if the panel's
    // placement changes.
    const Vector3 at = camera->WorldToScreenPoint(icon->transform().position());
    engine->input().QueueEvent(InputEvent::TouchDown(0, at.x, at.y));
    // The press gets frames of its own before the release, so the button sees the two as separate
    // events.
    test::StepFrames(*engine, 2);
    engine->input().QueueEvent(InputEvent::TouchUp(0, at.x, at.y));
    // Leaves time for the button to raise its click, the panel to act on it and the removed
    // decoration to leave the scene. The anchor is searched directly below, without the extra
    // frame that Shown adds.
    test::StepFrames(*engine, 3);
    EXPECT_EQ(engine->prefs().GetInt(keys::DecorationToggleA.name), 0);
    EXPECT_EQ(anchor->transform().Find("DecorationA"), nullptr);
    EXPECT_EQ(engine->scene().loadedLevelName(), ids::MainMenuScene);  // no menu button hit
}

}  // namespace
}  // namespace sb
