/*
 * Checks how an animation curve turns its keys into a value at a given time, and how it is read
 * from and written to JSON. The evaluation tests build curves directly from key lists, so a wrong
 * number there points at the interpolation and not at the parser. The JSON tests go through Parse,
 * which hands the loader a fixed location text, and the error test then demands that text at the
 * front of each message. Expected values are worked out by hand from the cubic Hermite basis, with
 * a tolerance where the arithmetic rounds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/ContentError.h"
#include "platform/core/Json.h"

namespace sb {
namespace {

// Ends in "Steer.curve" because the error cases match on that tail followed by a key index or
// field, as in "Steer.curve[1]".
constexpr const char* kWhere = "test.scene.json: /Car: Steer.curve";

// The text may hold // comments: the test with explicit tangents relies on the parser accepting
// them.
AnimationCurve Parse(const std::string& text) {
    return AnimationCurve::FromJson(ParseContentJson(text, "test"), kWhere);
}

TEST(AnimationCurveTest, HermiteMatchesHandComputedValues) {
    const struct {
        // Each key reads time, value, incoming tangent, outgoing tangent, the same order as the
        // four-number JSON form.
        std::vector<Keyframe> keys;
        float t;
        float expected;
    } cases[] = {
        // Flat ends: the smoothstep midpoint.
        {{{0, 0, 0, 0}, {1, 1, 0, 0}}, 0.5f, 0.5f},
        // Slope 1 at both ends of a unit rise is a straight line.
        {{{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.25f, 0.25f},
        {{{0, 0, 1, 1}, {1, 1, 1, 1}}, 0.8f, 0.8f},
        // s = 0.25: h10 = 0.140625, h01 = 0.15625 → 0.140625·2 + 0.15625.
        {{{0, 0, 0, 2}, {1, 1, 0, 0}}, 0.25f, 0.4375f},
        // The same shape over a 2 s interval: the tangent is scaled by the interval.
        {{{0, 0, 0, 2}, {2, 1, 0, 0}}, 0.5f, 0.140625f * 2 * 2 + 0.15625f},
        // Incoming tangent of the second key: h11(0.5) = -0.125 → 0.5 - 0.125·(-4).
        {{{0, 0, 0, 0}, {1, 1, -4, 0}}, 0.5f, 1.0f},
        // The segment is picked by time; key times give key values.
        {{{0, 0, 0, 0}, {1, 1, 0, 0}, {3, -1, 0, 0}}, 2.0f, 0.0f},
        {{{0, 0, 0, 0}, {1, 1, 0, 0}, {3, -1, 0, 0}}, 1.0f, 1.0f},
        {{{0, 0, 0, 0}, {1, 1, 0, 0}, {3, -1, 0, 0}}, 3.0f, -1.0f},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(AnimationCurve(c.keys).Evaluate(c.t), c.expected, 1e-6f) << "t=" << c.t;
    }
}

TEST(AnimationCurveTest, OutsideTheKeysClampsAndDegenerateCurvesAreConstant) {
    // The tangents of 5 make clamping visible: carrying on along the slope would give 4.005 at t =
    // 2.001 instead of exactly 4.
    const AnimationCurve curve({{1, 2, 5, 5}, {2, 4, 5, 5}});
    EXPECT_EQ(curve.Evaluate(-10.0f), 2.0f);
    EXPECT_EQ(curve.Evaluate(0.999f), 2.0f);
    EXPECT_EQ(curve.Evaluate(2.001f), 4.0f);
    EXPECT_EQ(curve.Evaluate(1e9f), 4.0f);
    // With no keys there is nothing to clamp to, and the result is 0.
    EXPECT_EQ(AnimationCurve().Evaluate(3.0f), 0.0f);
    // A lone key forms no segment, so its value holds on both sides and its tangents of 3 have no
    // effect.
    const AnimationCurve single({{1, 7, 3, 3}});
    EXPECT_EQ(single.Evaluate(-1.0f), 7.0f);
    EXPECT_EQ(single.Evaluate(5.0f), 7.0f);
}

// The key span is 2 s. Loop at 8.25 is 7.25 past the first key, which leaves 1.25 after three
// spans. PingPong repeats after 4 s, so 5.5 is 4.5 past the first key and lands at 0.5 on a
// forward pass. Before the first key, 0.5 lies at -0.5: Loop turns it into 1.5, PingPong mirrors
// it to 0.5.
TEST(AnimationCurveTest, LoopAndPingPongWrapEachSide) {
    // Straight line from (1, 0) to (3, 2): value = t - 1 inside.
    const struct {
        WrapMode pre, post;
        float t, expected;
    } cases[] = {
        {WrapMode::ClampForever, WrapMode::Loop, 3.5f, 0.5f},
        {WrapMode::ClampForever, WrapMode::Loop, 8.25f, 1.25f},
        {WrapMode::ClampForever, WrapMode::PingPong, 3.5f, 1.5f},
        {WrapMode::ClampForever, WrapMode::PingPong, 5.5f, 0.5f},
        {WrapMode::Loop, WrapMode::ClampForever, 0.5f, 1.5f},
        {WrapMode::PingPong, WrapMode::ClampForever, 0.5f, 0.5f},
        {WrapMode::Loop, WrapMode::ClampForever, 3.5f, 2.0f},  // the other side still clamps
        {WrapMode::Once, WrapMode::Default, -4.0f, 0.0f},      // other modes clamp
    };
    for (const auto& c : cases) {
        AnimationCurve curve = AnimationCurve::Linear(1, 0, 3, 2);
        curve.setPreWrapMode(c.pre);
        curve.setPostWrapMode(c.post);
        EXPECT_NEAR(curve.Evaluate(c.t), c.expected, 1e-5f)
            << WrapModeName(c.pre) << "/" << WrapModeName(c.post) << " t=" << c.t;
    }
}

TEST(AnimationCurveTest, HelpersAndAddKey) {
    // The arguments are start time, start value, end time, end value. The slope is (30 - 10) / 4 =
    // 5, hence 15 at t = 1.
    const AnimationCurve linear = AnimationCurve::Linear(0, 10, 4, 30);
    EXPECT_FLOAT_EQ(linear.Evaluate(1.0f), 15.0f);
    EXPECT_FLOAT_EQ(AnimationCurve::Constant(0, 2, 3.5f).Evaluate(1.3f), 3.5f);
    const AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 10);
    EXPECT_FLOAT_EQ(ease.Evaluate(0.25f), 1.5625f);  // 10 · h01(0.25)
    EXPECT_FLOAT_EQ(ease.keys()[0].outTangent, 0.0f);
    EXPECT_FLOAT_EQ(ease.LastKeyTime(), 1.0f);

    AnimationCurve curve;
    EXPECT_EQ(curve.LastKeyTime(), 0.0f);
    // AddKey returns the index the key gets in time order, not the order of insertion. The key at
    // 0 therefore also reports 0, having moved the key at 2 back, and the key at 1 lands between
    // them.
    EXPECT_EQ(curve.AddKey(2, 1), 0);
    EXPECT_EQ(curve.AddKey(0, 5), 0);
    EXPECT_EQ(curve.AddKey(1, 3), 1);
    EXPECT_EQ(curve.AddKey(1, 9), -1);  // a key already sits at t = 1
    ASSERT_EQ(curve.keys().size(), 3u);
    // The refused key must leave the first value, 3, in place rather than overwrite it with 9.
    EXPECT_EQ(curve.keys()[1].value, 3.0f);
    EXPECT_EQ(curve.LastKeyTime(), 2.0f);
}

TEST(AnimationCurveTest, JsonShortFormComputesAutomaticTangents) {
    // Inner key: slope between its neighbours; end keys: slope of their one segment.
    const AnimationCurve curve = Parse("[[0, 0], [1, 2], [3, 0]]");
    // ASSERT stops the test here, so a short list is never indexed below.
    ASSERT_EQ(curve.keys().size(), 3u);
    // First key (2 - 0) / (1 - 0) = 2, inner key (0 - 0) / (3 - 0) = 0, last key (0 - 2) / (3 - 1)
    // = -1.
    EXPECT_EQ(curve.keys()[0], (Keyframe{0, 0, 2, 2}));
    EXPECT_EQ(curve.keys()[1], (Keyframe{1, 2, 0, 0}));
    EXPECT_EQ(curve.keys()[2], (Keyframe{3, 0, -1, -1}));
    // Two keys make a straight line.
    EXPECT_FLOAT_EQ(Parse("[[0, 0], [1, 360]]").Evaluate(0.25f), 90.0f);
    // Without a neighbour there is no slope to take, so both tangents are 0.
    EXPECT_EQ(Parse("[[4, 7]]").keys()[0], (Keyframe{4, 7, 0, 0}));
    EXPECT_TRUE(Parse("[]").empty());
}

TEST(AnimationCurveTest, JsonExplicitTangentsMixWithAutomaticOnes) {
    const AnimationCurve curve = Parse(R"([
        [0, 0, 1, 3],              // both tangents given
        {"t": 1, "v": 2, "in": 5}, // "out" automatic: (0 - 0) / (2 - 0)
        {"t": 2, "v": 0}
    ])");
    EXPECT_EQ(curve.keys()[0], (Keyframe{0, 0, 1, 3}));
    EXPECT_EQ(curve.keys()[1], (Keyframe{1, 2, 5, 0}));
    // The last key has one segment only, so both tangents are (0 - 2) / (2 - 1) = -2; the tangents
    // given on its neighbour play no part.
    EXPECT_EQ(curve.keys()[2], (Keyframe{2, 0, -2, -2}));
}

TEST(AnimationCurveTest, JsonRoundTrip) {
    // 0.1f has no exact binary form and the first key's two tangents differ, so the equality below
    // fails if a float changes on the way through JSON or the tangents are swapped.
    AnimationCurve plain({{0, 1, 0.5f, -2}, {0.1f, 3, 4, 4}, {2, -1, 0, 0}});
    // With the default wrap modes the curve is written as a bare list of keys; other modes need
    // the object form, which has room for their names.
    EXPECT_TRUE(plain.ToJson().is_array());
    EXPECT_EQ(AnimationCurve::FromJson(plain.ToJson(), kWhere), plain);

    AnimationCurve wrapped = plain;
    wrapped.setPreWrapMode(WrapMode::PingPong);
    wrapped.setPostWrapMode(WrapMode::Loop);
    const Json j = wrapped.ToJson();
    EXPECT_EQ(j["postWrapMode"], "Loop");
    EXPECT_EQ(AnimationCurve::FromJson(j, kWhere), wrapped);
}

// List entries are named by position and object entries by field, so a bad value reads "[0][1]" in
// one form and a missing one ".v" in the other.
TEST(AnimationCurveTest, JsonErrorsNameTheKeyAndField) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"[[0, 1], [0, 2]]", "Steer.curve[1]: key time 0 must be greater"},
        {"[[0, 1], [2]]", "Steer.curve[1]: expected [t, v] or [t, v, in, out]"},
        {"[[0, 1, 2]]", "Steer.curve[0]: expected [t, v] or [t, v, in, out]"},
        {"[[0, \"a\"]]", "Steer.curve[0][1]: expected a number"},
        {"[[0, 1e300]]", "Steer.curve[0][1]: number out of range"},
        {"[{\"t\": 0}]", "Steer.curve[0].v: missing field"},
        {"[{\"t\": 0, \"v\": 1, \"slope\": 2}]", "Steer.curve[0].slope: unknown field"},
        {"[7]", "Steer.curve[0]: expected [t, v]"},
        {"3", "Steer.curve: expected a list of keys"},
        {"{\"keys\": [], \"postWrapMode\": \"Bounce\"}",
         "Steer.curve.postWrapMode: unknown wrap mode \"Bounce\""},
        {"{\"preWrapMode\": \"Loop\"}", "Steer.curve.keys: missing field"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.text);
            // Reached only when Parse did not throw. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                << c.text << " gave: " << e.what();
            // rfind with position 0 can match only at the very start, so this is a starts-with
            // test.
            EXPECT_EQ(std::string(e.what()).rfind(kWhere, 0), 0u) << e.what();
        }
    }
}

}  // namespace
}  // namespace sb
