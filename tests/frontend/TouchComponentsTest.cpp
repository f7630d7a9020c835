// The scene's touch components: the list's drag, flick and coast, the tap that toggles a
// highlight, the crate that breaks by where the touch came down, and the axis mover. The camera
// at the origin looks along +z; the scroll area fills the middle of the screen 10 units ahead,
// the crate sits to the right, a plain wall to the left.
#include "frontend/TouchDragControl.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestEngine.h"
#include "frontend/AxisMover.h"
#include "frontend/TapHighlight.h"
#include "frontend/TapToBreak.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

constexpr float kAreaX = 320.0f, kAreaY = 480.0f;  // the scroll area
constexpr float kItemX = 320.0f, kItemY = 700.0f;  // the highlight item, in front of the area
constexpr float kCrateX = 600.0f, kWallX = 40.0f;  // y = 480

struct Touchable {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    TouchDragControl* drag = nullptr;
    Transform* list = nullptr;
    TapHighlight* item = nullptr;

    Touchable() {
        test::AddSceneText(*engine, R"({"objects": [
          {"name": "Camera", "components": [{"type": "Camera"}]},
          {"name": "ScrollArea", "tag": "ScrollAreaTag", "position": [0, 0, 10], "scale": [4, 4, 0.1],
           "components": [{"type": "BoxCollider"}]},
          {"name": "HighlightTargetName", "tag": "ScrollAreaTag", "position": [0, 2.4, 9], "scale": [2, 0.5, 0.1],
           "components": [{"type": "MeshFilter", "mesh": "Cube"}, {"type": "MeshRenderer"},
                          {"type": "BoxCollider"}, {"type": "TapHighlight"}]},
          {"name": "Wall", "position": [-3.4, 0, 10], "components": [{"type": "BoxCollider"}]},
          {"name": "BreakTargetName", "position": [3.4, 0, 10], "components": [
              {"type": "BoxCollider"}, {"type": "TapToBreak", "replacementPrefab": "prefab:ObstacleA"}]},
          {"name": "List", "components": [{"type": "TouchDragControl", "scrollTarget": "/List"}]},
          {"name": "Mover", "components": [{"type": "AxisMover"}]}]})");
        drag = Find("List")->GetComponent<TouchDragControl>();
        list = &Find("List")->transform();
        item = Find(ids::HighlightTargetName)->GetComponent<TapHighlight>();
        Step();
    }
    GameObject* Find(std::string_view name) { return engine->scene().Find(name); }
    void Step(int frames = 1) { test::StepFrames(*engine, frames); }
    void Touch(InputEvent e) {
        engine->input().QueueEvent(std::move(e));
        Step();
    }
    float Y() const { return list->localPosition().y; }
    // A drag from `y` whose frames move by `moves` pixels each.
    void Drag(float x, float y, std::initializer_list<float> moves) {
        Touch(InputEvent::TouchDown(0, x, y));
        for (float d : moves)
            Touch(InputEvent::TouchMove(0, x, y += d));
        Touch(InputEvent::TouchUp(0, x, y));
    }
};

TEST(TouchDragControl, DragsByThreeHundredthsPerPixelAndOnlyFastFlicksCoast) {
    struct Case {
        float lastMove;  // pixels in the drag's last frame
        bool coasts;
    };
    for (Case c : {Case{10, true}, Case{7, false}, Case{-10, true}}) {
        SCOPED_TRACE(c.lastMove);
        Touchable t;
        t.Drag(kAreaX, kAreaY, {20, c.lastMove});
        const float released = 0.03f * (20 + c.lastMove);
        EXPECT_NEAR(t.Y(), released, 1e-4f);
        EXPECT_FLOAT_EQ(t.drag->coastSpeed, c.coasts ? c.lastMove : 0.0f);
        // Full speed (0.03 x last move per frame) for |move| x 0.005 s, then slowing within 1 s.
        t.Step(3);
        EXPECT_NEAR(t.Y() - released, c.coasts ? 0.03f * c.lastMove * 3 : 0.0f, 1e-4f);
        t.Step(70);
        const float stopped = t.Y();
        t.Step(10);
        EXPECT_FLOAT_EQ(t.Y(), stopped);
        EXPECT_FLOAT_EQ(t.drag->coastSpeed, 0.0f);
    }
}

TEST(TouchDragControl, AStillTapOnTheItemTogglesItsHighlightAndADragNeverDoes) {
    Touchable t;
    Material& material = *t.item->GetComponent<Renderer>()->material();
    t.Drag(kItemX, kItemY, {0.5f, -0.5f});
    EXPECT_TRUE(t.item->highlighted);
    EXPECT_EQ(material.color(), TapHighlight::kHighlighted);
    t.Drag(kItemX, kItemY, {});
    EXPECT_FALSE(t.item->highlighted);
    EXPECT_EQ(material.color(), TapHighlight::kPlain);
    // One frame beyond half a pixel, even if it comes back.
    t.Drag(kItemX, kItemY, {0.6f, -0.6f});
    EXPECT_FALSE(t.item->highlighted);
    // A touch that begins off any scroll area neither drags nor taps.
    t.Drag(kWallX, kAreaY, {30});
    EXPECT_FLOAT_EQ(t.Y(), 0.0f);
}

TEST(TapToBreak, TheTouchDownDecidesWhereverTheFingerIsLifted) {
    Touchable t;
    // Down on the wall, up on the crate: nothing.
    t.Touch(InputEvent::TouchDown(0, kWallX, kAreaY));
    t.Touch(InputEvent::TouchUp(0, kCrateX, kAreaY));
    ASSERT_NE(t.Find(ids::BreakTargetName), nullptr);
    // Down on the crate, up on the wall: broken into its replacement, in its place.
    t.Touch(InputEvent::TouchDown(0, kCrateX, kAreaY));
    t.Touch(InputEvent::TouchUp(0, kWallX, kAreaY));
    EXPECT_EQ(t.Find(ids::BreakTargetName), nullptr);
    GameObject* pieces = t.Find("ObstacleA");
    ASSERT_NE(pieces, nullptr);
    EXPECT_EQ(pieces->transform().position(), Vector3(3.4f, 0, 10));
}

TEST(AxisMover, MovesAlongLocalXByThreeHundredthsPerFrameOfTheAxis) {
    Touchable t;
    t.engine->input().QueueEvent(InputEvent::KeyDown("D"));
    t.Step(10);
    EXPECT_GT(t.Find("Mover")->transform().position().x, 0.0f);
    EXPECT_LE(t.Find("Mover")->transform().position().x, 0.3f + 1e-4f);
}

}  // namespace
}  // namespace sb
