/*
 * Checks that an animation clip is read from JSON, sampled into one float per binding, edited
 * curve by curve, and refused with a message that names the source and the field. Most tests go
 * through Parse, which feeds a string to ParseContentJson and then to AnimationClip::FromJson
 * under one made-up path. The last test takes the same two steps with the shipped clip files. No
 * engine or scene is needed, because a clip only yields numbers and leaves applying them to
 * others.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/animation/AnimationClip.h"
#include "platform/core/ContentError.h"
#include "platform/core/Json.h"

namespace sb {
namespace {

// Only a label, as the text comes from the tests. The clip takes its name "Test" from it, and each
// error message must begin with it.
constexpr const char* kSource = "content/animations/Test.anim.json";

// Either step may throw ContentError; the error test relies on it passing through.
std::shared_ptr<AnimationClip> Parse(const std::string& text) {
    return AnimationClip::FromJson(ParseContentJson(text, kSource), kSource);
}

TEST(AnimationClipTest, ReadsAFileAndSamplesEveryBinding) {
    // Keys may have two numbers or four; both forms appear here.
    auto clip = Parse(R"({
        "length": 2, "wrapMode": "PingPong",
        "curves": [
            {"path": "Body/Wheel", "property": "localEulerAngles.x", "keys": [[0, 0], [1, 360]]},
            {"path": "", "property": "localScale.y", "keys": [[0, 1], [2, 3]]},
            {"path": "Body", "property": "active", "keys": [[0, 1, 0, 0], [0.5, 0, 0, 0]]}
        ]})");
    EXPECT_EQ(clip->name(), "Test");
    EXPECT_EQ(clip->length(), 2.0f);
    EXPECT_EQ(clip->wrapMode(), WrapMode::PingPong);
    ASSERT_EQ(clip->bindings().size(), 3u);
    EXPECT_EQ(clip->bindings()[0].path, "Body/Wheel");
    EXPECT_EQ(clip->bindings()[0].property, AnimatedProperty::LocalEulerAnglesX);
    EXPECT_EQ(clip->bindings()[2].property, AnimatedProperty::Active);

    std::vector<float> out;
    // The values come out in binding order. At 0.5 s the first curve is halfway from 0 to 360, the
    // second is a quarter of the way from 1 to 3, giving 1.5, and the third has reached its key of
    // 0.
    clip->Sample(0.5f, out);
    ASSERT_EQ(out.size(), 3u);
    EXPECT_FLOAT_EQ(out[0], 180.0f);
    EXPECT_FLOAT_EQ(out[1], 1.5f);
    EXPECT_FLOAT_EQ(out[2], 0.0f);
    clip->Sample(3.0f, out);  // the clip itself does not wrap: each curve clamps
    EXPECT_FLOAT_EQ(out[0], 360.0f);
    EXPECT_FLOAT_EQ(out[1], 3.0f);

    // The wrap mode may be left out, and a length of 0 with no curves is accepted.
    EXPECT_EQ(Parse(R"({"length": 0, "curves": []})")->wrapMode(), WrapMode::Default);
}

TEST(AnimationClipTest, SetCurveReplacesTheCurveOfAPair) {
    AnimationClip clip("Spin", 1.0f, WrapMode::Loop);
    clip.SetCurve("Wheel", AnimatedProperty::LocalEulerAnglesX, AnimationCurve::Linear(0, 0, 1, 1));
    clip.SetCurve("Wheel", AnimatedProperty::LocalEulerAnglesY, AnimationCurve::Linear(0, 0, 1, 2));
    // The same path and property as the first call, so its curve is replaced in place: there are
    // still two bindings, and X stays ahead of Y in the output.
    clip.SetCurve("Wheel", AnimatedProperty::LocalEulerAnglesX, AnimationCurve::Linear(0, 0, 1, 9));
    ASSERT_EQ(clip.bindings().size(), 2u);
    std::vector<float> out;
    clip.Sample(1.0f, out);
    EXPECT_EQ(out, (std::vector<float>{9.0f, 2.0f}));
}

TEST(AnimationClipTest, ErrorsNameTheSourceAndField) {
    // Valid by itself, so that using it twice below leaves the duplicate as the only error.
    const std::string curve = R"({"path": "A", "property": "localPosition.x", "keys": [[0, 0]]})";
    const struct {
        std::string text;
        const char* message;
    } cases[] = {
        {"[]", "expected an object"},
        {R"({"curves": []})", "length: missing field"},
        {R"({"length": -1, "curves": []})", "length: must be a number of seconds >= 0"},
        {R"({"length": 1})", "curves: missing field"},
        {R"({"length": 1, "curves": [], "loop": true})", "loop: unknown field"},
        {R"({"length": 1, "wrapMode": "Forever", "curves": []})", "wrapMode: expected Default"},
        {R"({"length": 1, "curves": [{"property": "active", "keys": []}]})",
         "curves[0].path: missing field"},
        {R"({"length": 1, "curves": [{"path": "A", "property": "position.x", "keys": []}]})",
         "curves[0].property: unknown property \"position.x\""},
        {R"({"length": 1, "curves": [{"path": "A", "property": "active"}]})",
         "curves[0].keys: missing field"},
        {R"({"length": 1, "curves": [)" + curve + "," + curve + "]}",
         "curves[1]: a second curve for \"A\" localPosition.x"},
        {R"({"length": 1, "curves": [{"path": "A", "property": "active", "keys": [[0, 0], [1]]}]})",
         "curves[0].keys[1]: expected [t, v]"},
    };
    for (const auto& c : cases) {
        try {
            Parse(c.text);
            ADD_FAILURE() << "accepted " << c.text;
        } catch (const ContentError& e) {
            const std::string what = e.what();
            // Searching backwards from position 0 can match only at the start, so this tests for a
            // prefix. The next check accepts its text anywhere in the message.
            EXPECT_EQ(what.rfind(std::string(kSource) + ": ", 0), 0u) << what;
            EXPECT_NE(what.find(c.message), std::string::npos) << c.text << " gave: " << what;
        }
    }
}

TEST(AnimationClipTest, ShippedClipsLoad) {
    const std::filesystem::path dir = std::filesystem::path(SB_CONTENT_DIR) / "animations";
    int count = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string file = entry.path().string();
        if (!file.ends_with(".anim.json")) continue;
        std::ifstream in(entry.path());
        std::stringstream text;
        text << in.rdbuf();
        auto clip = AnimationClip::FromJson(ParseContentJson(text.str(), file), file);
        // Stricter than the parser, which allows a length of 0 and an empty curve list.
        EXPECT_GT(clip->length(), 0.0f) << file;
        EXPECT_FALSE(clip->bindings().empty()) << file;
        ++count;
    }
    // Keeps the test from passing when the folder holds no clips and the loop checks nothing.
    EXPECT_GE(count, 2);
}

}  // namespace
}  // namespace sb
