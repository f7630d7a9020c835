/*
 * Drives a reward row through its show phase, count-down and fade by stepping the engine in fixed
 * frames, then checks the flags, texts and objects each phase leaves behind. The fixture builds
 * the row, sets the banner's curves and burst template, and steps one frame so that the banner's
 * start finds the children. Phases are timed by counting frames and comparing the sum with the
 * length of the curve. Bursts are recognised as active objects with the template's name. The
 * parsing and colour rules are checked without an engine, and a short reward flight is checked at
 * the end.
 */
#include "progression/RewardBanner.h"

#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/TextMesh.h"
#include "progression/FlyingRewardIcon.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

// Builds a curve from (time in seconds, value) pairs by way of the JSON form that
// AnimationCurve::FromJson reads, one [time, value] array per key.
AnimationCurve Curve(std::initializer_list<std::pair<float, float>> points) {
    Json keys = Json::array();
    for (auto [t, v] : points)
        keys.push_back(Json::array({t, v}));
    return AnimationCurve::FromJson(keys, "test");
}

// A reward row with the named children and a burst object to clone.
class RewardBannerTest : public ::testing::Test {
protected:
    // The banner's fields are filled in after AddComponent but before the first step, because its
    // start runs in that step.
    void SetUp() override {
        engine = test::MakeEngine();
        Scene& scene = engine->scene();
        GameObject& row = scene.CreateObject("Row");
        for (ids::Id child :
             {ids::RowChildA, ids::RowChildB, ids::RowChildC, ids::RowChildD, ids::RowChildE}) {
            GameObject& part = scene.CreateObject(std::string(child), &row.transform());
            part.AddComponent<MeshRenderer>();
            // RowChildC is the one child that carries a text; the count-down reads its start value
            // from there and writes the remaining count back.
            if (child == ids::RowChildC) value = part.AddComponent<TextMesh>();
        }
        GameObject& burst = scene.CreateObject("Burst");
        // The template stays inactive, so Bursts() does not count it and a result of 1 means one
        // activated clone.
        burst.SetActive(false);
        banner = row.AddComponent<RewardBanner>();
        banner->burstPrefab = &burst.transform();
        // The show phase lasts 1 s and peaks at 0.5 s, the moment at which the burst is expected.
        banner->showCurve = Curve({{0.0f, 0.0f}, {0.5f, 300.0f}, {1.0f, 0.0f}});
        // The fade lasts 8 s and ends at 0.25 rather than 0, so a test can tell the curve's last
        // value from a cleared one.
        banner->fadeCurve = Curve({{0.0f, 1.0f}, {8.0f, 0.25f}});
        banner->colourCurve = Curve({{0.0f, 0.0f}, {1.0f, 1.0f}});
        engine->Step(test::kFrame);  // start: the child renderers
    }
    int Bursts() {
        int n = 0;
        engine->scene().ForEachObject([&](GameObject& o) {
            if (o.name == "Burst" && o.activeSelf()) ++n;
        });
        return n;
    }

    // Owns the scene; the two raw pointers below point into it and are valid as long as the engine
    // lives.
    std::unique_ptr<Engine> engine;
    RewardBanner* banner = nullptr;
    TextMesh* value = nullptr;
};

TEST(RewardBannerRules, CountTextAndGlowAlpha) {
    EXPECT_EQ(RewardBanner::ParseCount("6000"), 6000);
    EXPECT_EQ(RewardBanner::ParseCount("-7"), -7);
    // The whole string must be a number in int range: trailing letters, a leading space, empty
    // text and overflow each give 0, not a partial value such as 12 for "12x".
    for (const char* bad : {"", "12x", "abc", " 5", "99999999999"})
        EXPECT_EQ(RewardBanner::ParseCount(bad), 0) << bad;
    EXPECT_EQ(RewardBanner::GlowColour(300.0f).a, 255);
    EXPECT_EQ(RewardBanner::GlowColour(-20.0f).a, 0);
    // NaN passes neither a lower nor an upper bound comparison, so it needs its own case; it ends
    // as fully transparent.
    EXPECT_EQ(RewardBanner::GlowColour(std::numeric_limits<float>::quiet_NaN()).a, 0);
    // The fraction is cut, not rounded: 128.7 gives alpha 128.
    EXPECT_EQ(RewardBanner::GlowColour(128.7f), Color32(255, 255, 255, 128));
}

TEST_F(RewardBannerTest, ShowPhaseSwapsTheIconWithOneBurstHalfway) {
    banner->icon = std::make_shared<Texture>("Icon", 2, 2);
    banner->ShowBanner();
    EXPECT_TRUE(banner->shown);
    int framesToBurst = 0;
    // The limit of 120 frames keeps a burst that does not come from hanging the test; the time
    // check below then fails instead.
    while (Bursts() == 0 && framesToBurst < 120) {
        engine->Step(test::kFrame);
        ++framesToBurst;
    }
    EXPECT_NEAR(framesToBurst * test::kFrame, 0.5, 2 * test::kFrame);
    EXPECT_TRUE(banner->iconSwapped);
    // These frames run past the end of the show curve, which shows that the burst is not repeated
    // and that the phase closes itself.
    test::StepFrames(*engine, 60);
    EXPECT_EQ(Bursts(), 1);
    EXPECT_TRUE(banner->finished);
    EXPECT_FALSE(banner->showing);
}

TEST_F(RewardBannerTest, CountDownReachesZeroInBoundedFramesWithoutBurst) {
    banner->hasCountDown = true;
    banner->icon = std::make_shared<Texture>("Icon", 2, 2);
    value->setText("6000");
    banner->StartCountDown();
    EXPECT_EQ(banner->countValue, 6000);
    int frames = 0;
    int previous = banner->countValue;
    // The loop limit only prevents a hang; the real bound is the 500 frames checked below.
    // Counting 6000 down by one per frame would take 6000 frames, so the step has to be larger.
    while (banner->countDownRunning && frames < 2000) {
        engine->Step(test::kFrame);
        ++frames;
        // The count must fall in each frame while it is above 0. At 0 it has nowhere to go, though
        // the count-down may still be waiting for the show curve to end.
        if (previous > 0) {
            EXPECT_LT(banner->countValue, previous);
        }
        previous = banner->countValue;
    }
    EXPECT_LT(frames, 500);
    EXPECT_EQ(value->text(), "0");
    EXPECT_TRUE(banner->finished);
    EXPECT_TRUE(banner->shown);
    EXPECT_TRUE(banner->iconSwapped);
    EXPECT_EQ(Bursts(), 0);
}

// Both texts parse to 0, so there is nothing to count and the 1 s show curve alone sets the
// length.
TEST_F(RewardBannerTest, ZeroOrUnreadableValueEndsWhenTheShowCurveEnds) {
    banner->hasCountDown = true;
    for (const char* text : {"0", "none"}) {
        value->setText(text);
        banner->countDownRunning = false;
        banner->StartCountDown();
        int frames = 0;
        while (banner->countDownRunning) {
            engine->Step(test::kFrame);
            ++frames;
        }
        EXPECT_NEAR(frames * test::kFrame, 1.0, 2 * test::kFrame) << text;
    }
}

TEST_F(RewardBannerTest, SecondStartWhileRunningChangesNothing) {
    banner->hasCountDown = true;
    value->setText("500");
    banner->StartCountDown();
    test::StepFrames(*engine, 3);
    const int counted = banner->countValue;
    const float started = banner->showStartTime;
    // A restart would read 9000 and take a new start time. No frame is stepped before the
    // comparison, so both values must match exactly.
    value->setText("9000");
    banner->StartCountDown();
    EXPECT_EQ(banner->countValue, counted);
    EXPECT_EQ(banner->showStartTime, started);
}

TEST_F(RewardBannerTest, FadeEasesUpOneSlotAndKeepsTheFinalValue) {
    banner->baseY = 2.0f;
    banner->StartBannerFade();
    test::StepFrames(*engine, 600);
    EXPECT_FALSE(banner->fading);
    const float y = banner->transform().localPosition().y;
    // One slot is 2.3 units: from baseY 2.0 the row ends at 4.3.
    EXPECT_NEAR(y, 4.3f, 1e-3f);
    test::StepFrames(*engine, 60);
    EXPECT_EQ(banner->transform().localPosition().y, y);  // stays where the fade left it
    const Renderer& icon = *banner->iconRenderer;
    // The last key of the fade curve remains in the icon's material after the fade is over.
    EXPECT_FLOAT_EQ(icon.drawMaterial(0)->GetFloat(ids::FloatPropertyA), 0.25f);
}

// Rows whose scene data lacks one child: a warning at start, then every phase runs without
// that part (the count-down still ends; without the value text it counts from 0).
TEST(RewardBannerMissingParts, EachPhaseSkipsAMissingChild) {
    for (ids::Id missing :
         {ids::RowChildA, ids::RowChildB, ids::RowChildC, ids::RowChildD, ids::RowChildE}) {
        SCOPED_TRACE(std::string(missing));
        auto engine = test::MakeEngine();
        Scene& scene = engine->scene();
        GameObject& row = scene.CreateObject("Row");
        for (ids::Id child :
             {ids::RowChildA, ids::RowChildB, ids::RowChildC, ids::RowChildD, ids::RowChildE}) {
            // One child is left out per pass, with a new engine each time so that the log counts
            // start afresh.
            if (child == missing) continue;
            GameObject& part = scene.CreateObject(std::string(child), &row.transform());
            part.AddComponent<MeshRenderer>();
            if (child == ids::RowChildC) part.AddComponent<TextMesh>()->setText("40");
        }
        GameObject& burst = scene.CreateObject("Burst");
        burst.SetActive(false);
        auto* banner = row.AddComponent<RewardBanner>();
        banner->hasCountDown = true;
        banner->burstPrefab = &burst.transform();
        banner->icon = std::make_shared<Texture>("Icon", 2, 2);
        // The show curve is 1 s long and the fade curve 0.5 s, so the 70 and 60 frames stepped
        // below are meant to outlast them.
        banner->showCurve = Curve({{0.0f, 0.0f}, {0.5f, 255.0f}, {1.0f, 0.0f}});
        banner->fadeCurve = Curve({{0.0f, 1.0f}, {0.5f, 0.0f}});
        banner->colourCurve = Curve({{0.0f, 0.0f}, {1.0f, 1.0f}});
        engine->Step(test::kFrame);
        // Exactly one warning: the absent child is reported once and the children that exist cause
        // none.
        EXPECT_EQ(engine->log().warningCount(), 1);

        banner->ShowBanner();
        test::StepFrames(*engine, 70);
        EXPECT_TRUE(banner->finished);
        EXPECT_TRUE(banner->iconSwapped);
        int bursts = 0;
        scene.ForEachObject([&](GameObject& o) { bursts += o.name == "Burst" && o.activeSelf(); });
        EXPECT_EQ(bursts, 1);

        // The same banner goes on from the show phase to the count-down, so the swap flag is put
        // back first.
        banner->iconSwapped = false;
        banner->StartCountDown();
        // Without RowChildC there is no text to parse and the count starts at 0; in the other
        // passes it is the 40 set above.
        EXPECT_EQ(banner->countValue, missing == ids::RowChildC ? 0 : 40);
        int frames = 0;
        while (banner->countDownRunning && frames < 600) {
            engine->Step(test::kFrame);
            ++frames;
        }
        EXPECT_FALSE(banner->countDownRunning);
        EXPECT_TRUE(banner->shown);

        banner->StartBannerFade();
        test::StepFrames(*engine, 60);
        EXPECT_FALSE(banner->fading);
        // Checked after all three phases, so an error logged in any of them fails the pass.
        EXPECT_EQ(engine->log().errorCount(), 0);
    }
}

// The flight curve is only 0.05 s long. A single step both starts the flight and ends it, which
// leaves the icon hidden.
TEST(FlyingRewardIconTest, ShortFlightArrivesInItsFirstFrame) {
    auto engine = test::MakeEngine();
    GameObject& icon = engine->scene().CreateObject("Icon");
    MeshRenderer* renderer = icon.AddComponent<MeshRenderer>();
    FlyingRewardIcon* flying = icon.AddComponent<FlyingRewardIcon>();
    flying->flightCurve = Curve({{0.0f, 0.0f}, {0.05f, 1.0f}});
    engine->Step(test::kFrame);
    EXPECT_FALSE(flying->flying);
    EXPECT_FALSE(renderer->enabled());
}

}  // namespace
}  // namespace sb
