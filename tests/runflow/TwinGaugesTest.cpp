// The screen-texture twin gauges: bar width, marker x and bubble limit by value, bubbles only
// above 10, a bubble's visibility against its lane's limit, its rise and its 5 s life, and the
// extra textures' switches.
#include "runflow/TwinGauges.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/render/ScreenTexture.h"
#include "runflow/GaugeBubble.h"

namespace sb {
namespace {

// The widget at viewport (0.5, 0.1) with zero scale on x and y; its textures are its children
// at local 0. The bubble template is an inactive scene object.
constexpr const char* kScene = R"({"objects": [
  {"name": "BubbleTemplate", "active": false, "scale": [0, 0, 1], "components": [
    {"type": "ScreenTexture", "enabled": false, "pixelInset": [0, 0, 3, 3]},
    {"type": "GaugeBubble"}]},
  {"name": "Gauges", "position": [0.5, 0.1, 5], "scale": [0, 0, 1], "components": [
    {"type": "TwinGauges", "bubblePrefab": "/BubbleTemplate",
     "upperBar": "/Gauges/UpperBar", "lowerBar": "/Gauges/LowerBar",
     "upperMarker": "/Gauges/UpperMarker", "lowerMarker": "/Gauges/LowerMarker",
     "extraTextureA": "/Gauges/ExtraA", "extraTextureB": "/Gauges/ExtraB",
     "extraTextureC": "/Gauges/ExtraC"}],
   "children": [
    {"name": "UpperBar", "components": [{"type": "ScreenTexture", "pixelInset": [-35, 80, 1, 22]}]},
    {"name": "LowerBar", "components": [{"type": "ScreenTexture", "pixelInset": [-35, 40, 1, 22]}]},
    {"name": "UpperMarker", "components": [{"type": "ScreenTexture", "pixelInset": [0, 77, 18, 28]}]},
    {"name": "LowerMarker", "components": [{"type": "ScreenTexture", "pixelInset": [0, 37, 18, 28]}]},
    {"name": "ExtraA", "components": [{"type": "ScreenTexture"}]},
    {"name": "ExtraB", "components": [{"type": "ScreenTexture"}]},
    {"name": "ExtraC", "components": [{"type": "ScreenTexture"}]}]}
]})";

// One widget in its own engine, with the random draws under the test's control. Tests set values
// or queue draws first and then step, because the gauges take them up during a frame.
struct GaugeRig {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    TwinGauges* gauges = nullptr;
    ScriptedRandom* scripted = nullptr;

    GaugeRig() {
        auto source = std::make_unique<ScriptedRandom>();
        // The raw pointer is taken before the move empties source. The engine owns the object from
        // then on, so scripted is good for as long as the rig's engine.
        scripted = source.get();
        // The source goes in before the scene is added, so no draw by the scene's components can
        // come from another generator.
        engine->random().SetSource(std::move(source));
        test::AddSceneText(*engine, kScene);
        gauges = engine->scene().Find("Gauges")->GetComponent<TwinGauges>();
    }
    ScreenTexture& Texture(const std::string& name) const {
        return *engine->scene().Find("/Gauges/" + name)->GetComponent<ScreenTexture>();
    }
    std::vector<GaugeBubble*> Bubbles() const {
        // The inactive template is not among the results: the cases that expect no bubbles rely on
        // an empty list although the template carries a GaugeBubble.
        return engine->scene().FindObjectsOfType<GaugeBubble>();
    }
    void Step(int frames = 1) { test::StepFrames(*engine, frames); }
};

TEST(TwinGaugesTest, LayoutAndBubblesByValue) {
    struct Case {
        int value;
        float width, markerX;
        int limit;
        bool bubbles;
    };
    // The rows fit width = 5 + 1.17 × value, marker x = -35 + 1.04 × value and limit = -30 + 1.1 ×
    // value cut toward zero. For 11 that gives 17.87, -23.56 and -17.9, which becomes -17;
    // rounding down would give -18. Values 10 and 11 stand on either side of the bubble threshold.
    for (const Case& c :
         {Case{0, 5.0f, -35.0f, -30, false}, Case{10, 16.7f, -24.6f, -19, false},
          Case{11, 17.87f, -23.56f, -17, true}, Case{13, 20.21f, -21.48f, -15, true},
          Case{50, 63.5f, 17.0f, 25, true}, Case{100, 122.0f, 69.0f, 80, true}}) {
        for (bool upper : {false, true}) {
            SCOPED_TRACE(std::to_string(c.value) + (upper ? " upper" : " lower"));
            // A new rig per lane leaves the other value at its default, so a bubble in the wrong
            // lane can only come from mixed-up lanes.
            GaugeRig rig;
            (upper ? rig.gauges->upperValue : rig.gauges->lowerValue) = c.value;
            // Two seconds give a bubble time to appear, yet stay below its 5 s life, so the list
            // is not empty merely because the bubbles have gone.
            rig.Step(120);
            const std::string lane = upper ? "Upper" : "Lower";
            EXPECT_NEAR(rig.Texture(lane + "Bar").pixelInset().width, c.width, 1e-3f);
            EXPECT_NEAR(rig.Texture(lane + "Bar").pixelInset().x, -35.0f, 1e-5f);  // kept
            EXPECT_NEAR(rig.Texture(lane + "Marker").pixelInset().x, c.markerX, 1e-3f);
            EXPECT_EQ(upper ? rig.gauges->upperBubbleLimit : rig.gauges->lowerBubbleLimit, c.limit);
            const auto bubbles = rig.Bubbles();
            EXPECT_EQ(!bubbles.empty(), c.bubbles);
            for (const GaugeBubble* b : bubbles) {
                EXPECT_EQ(b->lane, upper ? TwinGauges::kUpperLane : TwinGauges::kLowerLane);
                EXPECT_EQ(b->limit, c.limit);
                // The bubble's local position is scaled away: it sits on the widget's point.
                EXPECT_FLOAT_EQ(b->transform().position().x, 0.5f);
                EXPECT_FLOAT_EQ(b->transform().position().y, 0.1f);
                // Only z keeps its scale of 1, so the bubble's local depth survives: the widget's
                // 5 and a local -0.8 make 4.2.
                EXPECT_FLOAT_EQ(b->transform().position().z, 4.2f);
            }
        }
    }
}

TEST(TwinGaugesTest, BubbleShowsOnlyWithinItsLanesLimit) {
    struct Case {
        float x;
        bool shown;
    };
    for (const Case& c : {Case{30.0f, false}, Case{20.0f, true}}) {
        SCOPED_TRACE(c.x);
        GaugeRig rig;
        rig.gauges->lowerValue = 50;                       // limit 25
        // The queue is used in order: the delay to the next bubble is drawn first, then the x of
        // this one. Swapping the two lines would place the bubble elsewhere.
        rig.scripted->QueueFloat(1.0f);                    // next bubble a second later
        // Inverts x = -30 + 118 × draw: for x = 20 the draw is 50 / 118, about 0.424, and for x =
        // 30 it is 60 / 118, about 0.508. The limit of 25 lies between the two.
        rig.scripted->QueueFloat((c.x + 30.0f) / 118.0f);  // x in -30..88
        rig.Step();
        // The handle is copied because lastBubble moves on when the next bubble comes. The copy
        // stays with the first one and turns empty when that is destroyed.
        Handle<Transform> bubble = rig.gauges->lastBubble;
        ASSERT_TRUE(bubble);
        EXPECT_NEAR(bubble->gameObject().GetComponent<ScreenTexture>()->pixelInset().x, c.x, 1e-3f);
        bool everShown = false, alwaysShown = true;
        // 400 frames are about 6.7 s, enough to outlast the bubble; the bound keeps the test
        // finite if it never goes.
        for (int frame = 0; frame < 400 && bubble; ++frame) {
            rig.Step();
            // The step itself may destroy the bubble, so the handle is tested again before it is
            // followed.
            if (!bubble) break;  // gone after its 5 s
            const bool shown = bubble->gameObject().GetComponent<ScreenTexture>()->enabled();
            everShown |= shown;
            alwaysShown &= shown;
        }
        EXPECT_FALSE(bubble);
        EXPECT_EQ(everShown, c.shown);
        // Together the two flags demand the same answer in every frame: at x = 20 shown
        // throughout, at x = 30 never, with no flicker in between.
        EXPECT_EQ(alwaysShown, c.shown);
    }
}

TEST(TwinGaugesTest, BubbleRisesInItsLaneAndGoesAfterFiveSeconds) {
    struct Case {
        bool upper;
        float start, rest;
    };
    for (const Case& c : {Case{false, 41.0f, 60.0f}, Case{true, 81.0f, 100.0f}}) {
        SCOPED_TRACE(c.upper);
        GaugeRig rig;
        rig.scripted->QueueFloat(1.0f);  // the next bubble a second later
        rig.scripted->QueueFloat(0.0f);  // x -30
        rig.scripted->QueueInt(4);       // size 4
        (c.upper ? rig.gauges->upperValue : rig.gauges->lowerValue) = 100;
        // The value of 100 is needed for this one step only, to get past the bubble threshold. It
        // drops to 0 afterwards so that no further bubbles start.
        rig.Step();
        Handle<Transform> bubble = rig.gauges->lastBubble;
        ASSERT_TRUE(bubble);
        (c.upper ? rig.gauges->upperValue : rig.gauges->lowerValue) = 0;
        rig.Step();  // its start: lane height and size; its first rise
        const auto* texture = bubble->gameObject().GetComponent<ScreenTexture>();
        EXPECT_FLOAT_EQ(texture->pixelInset().width, 4.0f);
        EXPECT_FLOAT_EQ(texture->pixelInset().height, 4.0f);
        // One rise covers a hundredth of the way: 41 + 19 × 0.01 = 41.19 in the lower lane, 81.19
        // in the upper.
        EXPECT_NEAR(texture->pixelInset().y, c.start + (c.rest - c.start) * 0.01f, 1e-3f);
        float previous = texture->pixelInset().y;
        // With the rise already made this comes to 60 rises. Each must be strictly upward, since y
        // nears its rest height without reaching it.
        for (int frame = 0; frame < 59; ++frame) {
            rig.Step();
            EXPECT_GT(texture->pixelInset().y, previous);
            previous = texture->pixelInset().y;
        }
        // y' = y + (rest - y) × 0.01 per frame: one second leaves 0.99^60 of the way.
        EXPECT_NEAR(previous, c.rest - (c.rest - c.start) * 0.5472f, 0.05f);
        // Together with the 60 frames above this makes 298, just short of the 300 in 5 s; the
        // three frames that follow take it past the end. The texture pointer must not be used
        // after that.
        rig.Step(4 * 60 - 2);  // 4.98 s after its start
        EXPECT_TRUE(bubble);
        rig.Step(3);
        EXPECT_FALSE(bubble);
    }
}

TEST(TwinGaugesTest, ExtraTexturesFollowTheirSwitches) {
    GaugeRig rig;
    rig.gauges->showExtraA = true;
    rig.gauges->showExtraC = true;
    // The scene text does not disable any of the extra textures, so B being off after this frame
    // shows that the gauges also switch textures off.
    rig.Step();
    EXPECT_TRUE(rig.Texture("ExtraA").enabled());
    EXPECT_FALSE(rig.Texture("ExtraB").enabled());
    EXPECT_TRUE(rig.Texture("ExtraC").enabled());
    rig.gauges->showExtraA = false;
    rig.gauges->showExtraB = true;
    // Changing the switches after a frame shows that they are read again later, not just at the
    // start.
    rig.Step();
    EXPECT_FALSE(rig.Texture("ExtraA").enabled());
    EXPECT_TRUE(rig.Texture("ExtraB").enabled());
}

}  // namespace
}  // namespace sb
