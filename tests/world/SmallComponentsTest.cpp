// The look-at, the frame-rate readout and the animation-speed setter.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/animation/Animation.h"
#include "platform/animation/AnimationClip.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ScreenText.h"
#include "shared/Identifiers.h"
#include "world/AnimationSpeedSetter.h"
#include "world/FrameRateReadout.h"
#include "world/LookAtNamedObject.h"

namespace sb {
namespace {

using test::kFrame;

TEST(LookAtNamedObjectTest, FacesTheCameraAndWaitsWithoutOne) {
    auto engine = test::MakeEngine();
    GameObject& sign = engine->scene().CreateObject("Sign");
    sign.transform().setEulerAngles({0.0f, 45.0f, 0.0f});
    auto* look = sign.AddComponent<LookAtNamedObject>();
    engine->Step(kFrame);
    // The starting yaw of 45 differs from the default, so a component that reset the rotation
    // would be caught too.
    EXPECT_NEAR(sign.transform().eulerAngles().y, 45.0f, 1e-3f);  // no camera: left alone

    GameObject& camera = engine->scene().CreateObject(std::string(ids::MainCameraObject));
    camera.transform().setPosition({-8.0f, 0.0f, 0.0f});
    look->lookTarget = &camera.transform();
    engine->Step(kFrame);
    // The sign is at the origin and the camera at -8 on x, so facing it means a forward of (-1, 0,
    // 0).
    EXPECT_NEAR(sign.transform().forward().x, -1.0f, 1e-5f);
}

// Frames until the readout first writes its text, and that text.
std::pair<int, std::string> FirstReadout(float timeScale) {
    auto engine = test::MakeEngine();
    engine->time().setTimeScale(timeScale);
    GameObject& object = engine->scene().CreateObject("FrameRate");
    auto* text = object.AddComponent<ScreenText>();
    object.AddComponent<FrameRateReadout>();
    // The limit ends the loop for a readout that never writes. The {0, ""} returned then fails
    // both checks of the caller, and 200 leaves ample room for the 60 frames of the slowest case.
    for (int frame = 1; frame <= 200; ++frame) {
        engine->Step(kFrame);
        if (!text->text().empty()) return {frame, text->text()};
    }
    return {0, ""};
}

// The interval runs on scaled time and the rate on real time. At half speed a frame of 1/60 s
// counts as 1/120 s, so half a second takes 60 frames instead of 30, yet the text still reads
// 60.00.
TEST(FrameRateReadoutTest, ShowsTheRealFrameRateEveryHalfSecondOfFrameTime) {
    struct Case {
        float timeScale;
        int frames;  // real frames to the first readout
    };
    for (const Case c : {Case{1.0f, 30}, Case{0.5f, 60}}) {
        SCOPED_TRACE(c.timeScale);
        const auto [frames, text] = FirstReadout(c.timeScale);
        EXPECT_EQ(text, "60.00");
        // One frame of slack, since summing 1/60 in floating point may reach half a second a frame
        // early or late.
        EXPECT_NEAR(frames, c.frames, 1);
    }
}

TEST(FrameRateReadoutTest, SkipsFramesWithoutFrameTime) {
    auto engine = test::MakeEngine();
    GameObject& object = engine->scene().CreateObject("FrameRate");
    auto* text = object.AddComponent<ScreenText>();
    auto* readout = object.AddComponent<FrameRateReadout>();
    // Ten frames are a sixth of a second, too short for a first readout.
    test::StepFrames(*engine, 10);
    engine->time().setTimeScale(0.0f);
    test::StepFrames(*engine, 100);
    // The 100 frames at time scale 0 leave the count where it was.
    EXPECT_EQ(readout->frameCount, 10);
    EXPECT_TRUE(text->text().empty());
    engine->time().setTimeScale(1.0f);
    // With the 10 from before the pause this makes 31 frames, one more than half a second needs,
    // to allow for rounding. A text of 60.00 also shows that the paused frames have not entered
    // the rate.
    test::StepFrames(*engine, 21);
    EXPECT_EQ(text->text(), "60.00");
}

TEST(FrameRateReadoutTest, WithoutAScreenTextLogsOnceAndStaysOff) {
    auto engine = test::MakeEngine();
    std::vector<std::string> lines;
    // Added before the component exists, so a message from its very first frame is caught.
    engine->log().AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    auto* readout = engine->scene().CreateObject("FrameRate").AddComponent<FrameRateReadout>();
    // A full second, long enough for two readouts, so a message repeated every frame or every
    // interval would push the count above 1.
    test::StepFrames(*engine, 60);
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string(ids::FrameRateNoTextMessage)), 1);
    EXPECT_FALSE(readout->enabled());
    // The readout has switched itself off before counting even one frame.
    EXPECT_EQ(readout->frameCount, 0);
}

TEST(AnimationSpeedSetterTest, SlowsThePreviewClipAndToleratesItsAbsence) {
    for (bool withClip : {true, false}) {
        SCOPED_TRACE(withClip);
        auto engine = test::MakeEngine();
        GameObject& parked = engine->scene().CreateObject("ParkedVehicle");
        auto* animation = parked.AddComponent<Animation>();
        // In the second round the Animation has only a clip of another name, so the setter finds
        // nothing to slow.
        const std::string name(withClip ? ids::PreviewCrossFadeClip : ids::Id("OtherClip"));
        animation->setClip(std::make_shared<AnimationClip>(name, 1.0f, WrapMode::Loop));
        parked.AddComponent<AnimationSpeedSetter>();
        engine->Step(kFrame);
        // Reads the state of whichever clip was added: 0.2 for the preview clip, while the other
        // keeps its normal speed of 1.
        EXPECT_FLOAT_EQ(animation->State(name)->speed(), withClip ? 0.2f : 1.0f);
    }
}

}  // namespace
}  // namespace sb
