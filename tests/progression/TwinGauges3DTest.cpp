/*
 * Checks how a twin gauge turns a value and target into a fill percent, and a fill percent into
 * bar widths, marker visibility and bubbles. The fixture wires a small gauge by hand; the tests
 * write its fields, step the engine and read the results back from the gauge and its transforms. A
 * written percent has no visible effect until a frame has run, so a step comes between each write
 * and its checks.
 */
#include "progression/TwinGauges3D.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/MeshRenderer.h"

namespace sb {
namespace {

// A gauge built as the missions panel builds it: the tip is a child of the fill at its far end.
class TwinGauges3DTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        Scene& scene = engine->scene();
        GameObject& root = scene.CreateObject("Gauge");
        gauge = root.AddComponent<TwinGauges3D>();
        Transform* parent = &root.transform();
        gauge->frameBar = &scene.CreateObject("FrameBar", parent).transform();
        gauge->endCap = &scene.CreateObject("EndCap", parent).transform();
        Transform& fill = scene.CreateObject("FillBar", parent).transform();
        gauge->fillBar = &fill;
        Transform& tip = scene.CreateObject("Tip", &fill).transform();
        // At local x 1 the tip moves with the fill's x scale: a scale of 2.855 puts it 2.855 from
        // the fill's origin.
        tip.setLocalPosition(Vector3(1.0f, 0.0f, 0.0f));
        gauge->tip = &tip;
        GameObject& marker = scene.CreateObject("Marker", parent);
        markerRenderer = marker.AddComponent<MeshRenderer>();
        gauge->marker = &marker.transform();
        GameObject& bubble = scene.CreateObject("Bubble", parent);
        bubble.SetActive(false);
        gauge->bubblePrefab = &bubble.transform();
        gauge->gaugeLength = 10.0f;
    }

    std::unique_ptr<Engine> engine;
    // Both raw pointers refer to components in the engine's scene, so they are valid only while
    // the engine lives.
    TwinGauges3D* gauge = nullptr;
    MeshRenderer* markerRenderer = nullptr;
};

TEST(TwinGauges3DFill, FillForValueAndTarget) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double value, target;
        float fill;
    };
    // Above 100 the result is not capped, so 150 of 100 gives 150. A target of zero or less skips
    // the ratio: -5 of -4 would divide to 125 but must give 0.
    for (const Case& c :
         {Case{0, 100, 0}, Case{50, 100, 50}, Case{100, 100, 100}, Case{150, 100, 150},
          Case{0, 0, 100}, Case{3, 0, 100}, Case{-1, 0, 0}, Case{-5, -4, 0}, Case{nan, 100, 0}}) {
        EXPECT_FLOAT_EQ(TwinGauges3D::FillFor(c.value, c.target), c.fill)
            << c.value << " of " << c.target;
    }
}

TEST_F(TwinGauges3DTest, FillAndFrameFollowTheValues) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float written, stored;
    };
    // The frame writes the clamped percent back to the field, with NaN becoming 0. For 50 the
    // fill's scale is 5.71 * 0.5 = 2.855.
    for (const Case& c :
         {Case{0, 0}, Case{50, 50}, Case{100, 100}, Case{150, 100}, Case{-5, 0}, Case{nan, 0}}) {
        gauge->fillPercent = c.written;
        engine->Step(test::kFrame);
        EXPECT_FLOAT_EQ(gauge->fillPercent, c.stored) << c.written;
        EXPECT_NEAR(gauge->fillBar->localScale().x, (1.6f + 4.11f) * c.stored * 0.01f, 1e-5f);
    }
    // The last case left the fill at 0, so the frame keeps its full width of 8.128 even when
    // empty.
    EXPECT_NEAR(gauge->frameBar->localScale().x, 1.0f + 7.128f, 1e-4f);
    EXPECT_FLOAT_EQ(gauge->endCap->localPosition().x, -11.4f);
    EXPECT_FLOAT_EQ(gauge->marker->position().x, gauge->tip->position().x - 0.05f);
}

TEST_F(TwinGauges3DTest, MarkerHidesBelowOneAndShowsAboveKeepingItAtOne) {
    struct Case {
        bool before;
        float fill;
        bool after;
    };
    // Exactly 1 keeps whatever state the renderer had, so that fill is tried from both states.
    for (const Case& c : {Case{true, 0.5f, false}, Case{false, 1.5f, true}, Case{true, 1.0f, true},
                          Case{false, 1.0f, false}}) {
        markerRenderer->setEnabled(c.before);
        gauge->fillPercent = c.fill;
        engine->Step(test::kFrame);
        EXPECT_EQ(markerRenderer->enabled(), c.after) << c.before << " at " << c.fill;
    }
}

TEST_F(TwinGauges3DTest, BubblesStartAboveTwentyPercentWithinTheLimit) {
    // Exactly 20 must still start none.
    gauge->fillPercent = 20.0f;
    test::StepFrames(*engine, 120);
    EXPECT_TRUE(gauge->bubbles.empty());

    gauge->fillPercent = 100.0f;
    gauge->gaugeLength = 0.0f;  // limit 1 whatever the fill
    size_t most = 0;
    for (int frame = 0; frame < 600; ++frame) {
        engine->Step(test::kFrame);
        most = std::max(most, gauge->bubbles.size());
    }
    // Equality also fails if no bubble ever started.
    EXPECT_EQ(most, 1u);
    EXPECT_FLOAT_EQ(TwinGauges3D::BubbleLimit(10.0f, 100.0f), 4.0f);
}

TEST_F(TwinGauges3DTest, BubbleBehindAShrunkenTipGoesTheSameFrame) {
    gauge->fillPercent = 100.0f;
    while (gauge->bubbles.empty())
        engine->Step(test::kFrame);
    // A handle can still be tested after its object is destroyed.
    Handle<Transform> bubble = gauge->bubbles.front();
    // The fill drops to nothing: the tip moves back behind the bubble.
    gauge->fillPercent = 0.0f;
    engine->Step(test::kFrame);
    EXPECT_TRUE(gauge->bubbles.empty());
    EXPECT_FALSE(bubble);  // destroyed at the end of that frame
}

}  // namespace
}  // namespace sb
