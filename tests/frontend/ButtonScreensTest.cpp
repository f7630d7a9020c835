// The scene controller's button screens (modes 2 to 5) driven through the engine's input: the
// press, its cancel and the toggles' preview, the shop carousel's panel moves and glide, the
// list's bounds, and the sinking press of an ActionButton.
#include <gtest/gtest.h>

#include <memory>

#include "TestEngine.h"
#include "frontend/ActionButton.h"
#include "frontend/SceneController.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "runflow/RunFlowController.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

// PickCamera looks along +z at a resume button (x 0) and the list (x 1, tagged ScrollAreaTag);
// the list anchor and the three shop panels are plain objects.
constexpr const char* kScene = R"({"objects": [
  {"name": "PickCamera", "components": [{"type": "Camera", "enabled": false}]},
  {"name": "ControlRootObject", "children": [{"name": "FlowControllerChild",
    "components": [{"type": "RunFlowController", "enabled": false}]}]},
  {"name": "Button", "tag": "WalkerTagF", "position": [0, 0, 3],
   "components": [{"type": "BoxCollider", "size": [1, 1, 0.05]},
                  {"type": "MeshRenderer", "sharedMaterial": "ui/ActionButton"},
                  {"type": "ActionButton", "actionId": 10, "idleTexture": "ButtonPlateIdle",
                   "pressedTexture": "ButtonPlatePressed", "pressAnimated": true}]},
  {"name": "ListArea", "tag": "ScrollAreaTag", "position": [1, 0, 3],
   "components": [{"type": "BoxCollider", "size": [0.8, 1, 0.05]}]},
  {"name": "AchievementListAnchor", "position": [0, 5, 0]},
  {"name": "ShopPanel1Object"}, {"name": "ShopPanel2Object"}, {"name": "ShopPanel3Object"},
  {"name": "SceneControllerObject", "components": [{"type": "SceneController", "mode": 2}]}
]})";

struct ScreenRig {
    std::unique_ptr<Engine> engine = test::MakeEngine();
    SceneController* controller = nullptr;
    ActionButton* button = nullptr;
    RunFlowController* flow = nullptr;
    Transform* anchor = nullptr;

    explicit ScreenRig(int mode) {
        test::AddSceneText(*engine, kScene);
        Scene& s = engine->scene();
        controller = s.Find(ids::SceneControllerObject)->GetComponent<SceneController>();
        button = s.Find("Button")->GetComponent<ActionButton>();
        flow = s.Find("ControlRootObject/FlowControllerChild")->GetComponent<RunFlowController>();
        anchor = &s.Find(ids::AchievementListAnchor)->transform();
        Step();
        controller->mode = mode;
        controller->touchCamera = &s.Find("PickCamera")->transform();
    }
    void Queue(InputEvent e) { engine->input().QueueEvent(std::move(e)); }
    void Step(int frames = 1) { test::StepFrames(*engine, frames); }
    void Down(Vector2 p) {
        Queue(InputEvent::TouchDown(0, p.x, p.y));
        Step();
    }
    void Move(Vector2 p) {
        Queue(InputEvent::TouchMove(0, p.x, p.y));
        Step();
    }
    void Up(Vector2 p) {
        Queue(InputEvent::TouchUp(0, p.x, p.y));
        Step();
    }
    bool ShowsPressed() const {
        const Material* m = button->gameObject().GetComponent<Renderer>()->drawMaterial(0);
        return m->GetTexture(ids::TexturePropertyB) == button->pressedTexture;
    }
};

constexpr Vector2 kCentre{320, 480};

// The press cancels when |sum of the summed deltas| > 40: 30 right and 15 up (45) cancels, 30
// right and 15 down (15) does not, in modes 2, 4 and 5 alike.
TEST(ButtonScreensTest, DragCancelBySumOfComponents) {
    struct Case {
        Vector2 drag;
        bool runs;
    };
    for (int mode : {2, 4, 5}) {
        for (const Case& c :
             {Case{{30, 15}, false}, Case{{30, -15}, true}, Case{{-30, 30}, true}}) {
            ScreenRig rig(mode);
            rig.Down(kCentre);
            EXPECT_TRUE(rig.ShowsPressed());
            rig.Move(kCentre + c.drag);
            EXPECT_EQ(rig.ShowsPressed(), c.runs) << "mode " << mode;
            rig.Up(kCentre + c.drag);
            EXPECT_EQ(rig.flow->command, c.runs ? RunFlowController::kResume : 0)
                << "mode " << mode << " drag " << c.drag.x << "," << c.drag.y;
            EXPECT_FALSE(rig.ShowsPressed()) << "the action shows the idle look";
        }
    }
}

// In mode 2 the sound button shows the other icon on touch and flips back when dragged off; in
// mode 5 it only shows its pressed look.
TEST(ButtonScreensTest, TogglePreviewInModeTwoOnly) {
    ScreenRig rig(2);
    rig.button->actionId = SceneController::kActionSoundToggle;
    rig.button->ShowPressed();  // the off icon
    rig.Down(kCentre);
    EXPECT_FALSE(rig.ShowsPressed()) << "the on icon previews at once";
    rig.Move(kCentre + Vector2(50, 0));
    EXPECT_TRUE(rig.ShowsPressed()) << "dragged off: back to the off icon";
    rig.Up(kCentre + Vector2(50, 0));

    rig.controller->mode = 5;
    rig.Down(kCentre);
    EXPECT_TRUE(rig.ShowsPressed()) << "no flip in mode 5: the pressed look stays";
}

// A pressAnimated button sinks by 0.01 while it is the pressed button, which it stays until the
// next touch begins, and eases back after that.
TEST(ButtonScreensTest, PressedButtonSinksUntilTheNextTouch) {
    ScreenRig rig(2);
    Transform& t = rig.button->transform();
    rig.Down(kCentre);
    rig.Step(120);
    EXPECT_NEAR(t.localPosition().z, 3.0f - SceneController::kPressDepth, 1e-4f);
    rig.Up(kCentre);
    rig.Step(120);
    EXPECT_NEAR(t.localPosition().z, 3.0f - SceneController::kPressDepth, 1e-4f) << "stays sunk";
    rig.Down({20, 20});  // a touch elsewhere clears the press
    rig.Step(120);
    EXPECT_NEAR(t.localPosition().z, 3.0f, 1e-4f);
}

// Mode 4: the list follows vertical drags by 0.006 per pixel between local y 1.4 and 16; a tap on
// the list runs nothing; a drag glides on after the release and comes to rest.
TEST(ButtonScreensTest, ListDragsWithinBoundsAndGlides) {
    ScreenRig rig(4);
    // The list area on screen: x 1 at distance 3 through the 60-degree camera.
    const Vector2 list(320 + 1.0f / (3.0f * 0.57735027f) * 480, 480);
    rig.Down(list);
    EXPECT_TRUE(rig.controller->carouselTouched);
    rig.Move(list + Vector2(0, 100));
    EXPECT_NEAR(rig.anchor->localPosition().y, 5.6f, 1e-4f);
    rig.Move(list + Vector2(0, 100 + 2000));  // far beyond: one step, then the bound holds
    rig.Move(list + Vector2(0, 100 + 2100));
    EXPECT_GE(rig.anchor->localPosition().y, 16.0f);
    const float top = rig.anchor->localPosition().y;
    rig.Move(list + Vector2(0, 100 + 2200));
    EXPECT_EQ(rig.anchor->localPosition().y, top) << "no move above 16";
    rig.Up(list + Vector2(0, 100 + 2200));
    EXPECT_FALSE(rig.controller->carouselTouched);
    EXPECT_EQ(rig.flow->command, 0);

    // Down from the top: the glide carries on after the release and then stops.
    rig.Down(list);
    rig.Move(list + Vector2(0, -50));
    rig.Up(list + Vector2(0, -50));
    const float released = rig.anchor->localPosition().y;
    rig.Step(3);
    EXPECT_LT(rig.anchor->localPosition().y, released) << "glides on";
    rig.Step(120);
    const float rest = rig.anchor->localPosition().y;
    rig.Step(10);
    EXPECT_EQ(rig.anchor->localPosition().y, rest) << "the glide comes to rest";
    EXPECT_EQ(rig.controller->glideVelocity, 0.0f);

    // A tap on the list runs nothing and moves nothing.
    rig.Down(list);
    rig.Up(list);
    EXPECT_EQ(rig.anchor->localPosition().y, rest);
    EXPECT_EQ(rig.flow->command, 0);
}

// The shop panels' moves: bounds per panel, the density factor of drags and glides, panel 3
// unbounded and its drag independent of the density.
TEST(ButtonScreensTest, ShopPanelMovesByTable) {
    struct Case {
        int panel;
        float localX, v;
        bool glide;
        float dpi, move;
    };
    const Case cases[] = {
        {1, 1.07f, 10, false, 326, 0},                          // right bound
        {1, 1.0f, 10, false, 326, 10 * 0.003f * 326 * 0.007f},  // inside
        {1, -1.74f, -10, false, 326, -10 * 0.003f * 326 * 0.007f},
        {1, -1.75f, -10, false, 326, 0},  // left bound
        {2, -4.0f, -10, false, 326, -10 * 0.003f * 326 * 0.007f},
        {2, -4.1f, -10, false, 326, 0},
        {2, 1.07f, 10, true, 326, 0},
        {2, 0.0f, 10, true, 326, 10 * 0.001f * 326 * 0.01f},
        {3, 50.0f, 10, false, 326, 0.03f},  // no bound, no density
        {3, 50.0f, 10, false, 163, 0.03f},
        {3, -50.0f, 10, true, 163, 10 * 0.001f * 163 * 0.01f},
        {1, 0.0f, 10, false, 0, 10 * 0.003f * 326 * 0.007f},  // no density: the fallback
        {0, 0.0f, 10, false, 326, 0},                         // not a shop panel
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SceneController::ShopPanelMove(c.panel, c.localX, c.v, c.glide, c.dpi), c.move,
                    1e-6f)
            << "panel " << c.panel << " x " << c.localX << " v " << c.v;
    }
}

// Mode 3's glide: the release speed holds for |0.002 x last delta| s, then decays to 0 within
// a second; a release with a last delta of 2 or less starts none.
TEST(ButtonScreensTest, ShopGlideHoldsThenDecays) {
    ScreenRig rig(3);
    rig.Step();
    Transform* panel = rig.controller->activeShopPanel.get();
    ASSERT_EQ(panel, &rig.engine->scene().Find(ids::ShopPanel1Object)->transform());
    rig.controller->dragMoved = true;
    rig.controller->glideStarted = false;
    rig.controller->lastDelta = Vector2(-250, 0);  // held for 0.5 s
    rig.controller->glideVelocity = -250;
    rig.Step(20);  // 1/3 s: still at full speed
    EXPECT_EQ(rig.controller->glideVelocity, -250.0f);
    EXPECT_LT(panel->localPosition().x, 0.0f);
    rig.Step(90);
    EXPECT_EQ(rig.controller->glideVelocity, 0.0f) << "decayed once t reached 1";
    EXPECT_GE(panel->localPosition().x, -1.75f - 1.0f);
}

}  // namespace
}  // namespace sb
