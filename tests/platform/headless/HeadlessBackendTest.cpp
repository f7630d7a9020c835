/*
 * Runs a real Engine on the headless backend and checks what the game would read from its input. A
 * parsed script goes into the backend, PumpEvents hands over the events that are due, and Step
 * advances the engine by the delta the backend supplies. Open comes before the first frame, and
 * input is read after Step. Time advances by 1/60 s per frame, so a script time can be turned into
 * an exact frame number.
 */
#include "platform/headless/HeadlessBackend.h"

#include <string>
#include <vector>

#include <fmt/format.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace sb {
namespace {

using ::testing::ElementsAreArray;

// The directory is joined to the macro by string literal concatenation, so the build must define
// SB_TEST_DATA_DIR as a quoted string.
EngineOptions TestEngine() {
    return EngineOptions{.contentDir = SB_TEST_DATA_DIR "/headless", .quietLog = true};
}

// Runs `frames` frames the way the application loop does and describes the touches each frame
// reads, e.g. "Began(320,480)"; "-" for none.
std::vector<std::string> TouchesPerFrame(const char* script, int frames) {
    Engine engine(TestEngine());
    HeadlessBackend backend(frames, InputScript::Parse(script, "test"));
    EXPECT_TRUE(backend.Open(engine));
    std::vector<std::string> out;
    while (!backend.Finished(engine)) {
        // Pumping must come before Step, otherwise an event due in this frame would show up one
        // frame late.
        backend.PumpEvents(engine);
        engine.Step(backend.NextFrameDelta(engine));
        std::string frame;
        for (int i = 0; i < engine.input().touchCount(); ++i) {
            Touch t = engine.input().GetTouch(i);
            // Positions are rounded to whole pixels for comparison: the first move of a right
            // swipe is at 320 + 200 / 3 = 386.67 and prints as 387.
            frame += fmt::format("{}({:.0f},{:.0f})", TouchPhaseName(t.phase), t.position.x,
                                 t.position.y);
        }
        out.push_back(frame.empty() ? "-" : frame);
    }
    return out;
}

TEST(HeadlessBackendTest, ScriptedTouchesReachTheInputFrameByFrame) {
    struct Case {
        const char* script;
        std::vector<std::string> frames;
    };
    // An event fires on the first frame whose start time has reached it: 0.02 s is 1.2 frames, so
    // the tap begins on frame 2. Events due together are merged, which is why a down at 5,5 and a
    // move to 6,6 give a single Began(6,6). A held touch without events reads Stationary. Y grows
    // upwards, so a swipe down lowers it.
    const std::vector<Case> cases = {
        // Swipes: from the centre of the 640×960 screen, 200 pixels in three moves.
        {"0 swipe right",
         {"Began(320,480)", "Moved(387,480)", "Moved(453,480)", "Moved(520,480)", "Ended(520,480)",
          "-"}},
        {"0 swipe left",
         {"Began(320,480)", "Moved(253,480)", "Moved(187,480)", "Moved(120,480)", "Ended(120,480)",
          "-"}},
        {"0 swipe up",
         {"Began(320,480)", "Moved(320,547)", "Moved(320,613)", "Moved(320,680)", "Ended(320,680)",
          "-"}},
        // 0.05 s is reached at the start of frame 3 (3/60 s).
        {"0.05 swipe down",
         {"-", "-", "-", "Began(320,480)", "Moved(320,413)", "Moved(320,347)", "Moved(320,280)",
          "Ended(320,280)", "-"}},
        {"0.02 tap 10 20", {"-", "-", "Began(10,20)", "Ended(10,20)", "-"}},
        {"0 touch-down 5 5\n0 touch-move 6 6\n0.0167 touch-move 7 7\n0.04 touch-up 8 8",
         {"Began(6,6)", "Stationary(6,6)", "Moved(7,7)", "Ended(8,8)", "-"}},
    };
    for (const Case& c : cases) {
        // The length of the expected list is also the frame limit. The trailing "-" proves that
        // the touch is gone one frame after Ended.
        EXPECT_THAT(TouchesPerFrame(c.script, static_cast<int>(c.frames.size())),
                    ElementsAreArray(c.frames))
            << c.script;
    }
}

TEST(HeadlessBackendTest, TiltAndButtonsArriveWhenTheirTimeIsReached) {
    Engine engine(TestEngine());
    HeadlessBackend backend(std::nullopt, InputScript::Parse("0.1 tilt 0.5\n0.1 button-down Jump\n"
                                                             "0.2 button-up Jump",
                                                             "test"));
    backend.Open(engine);
    // Collecting frame numbers, instead of setting a flag, also catches a press or release that is
    // reported for more than one frame. At 60 frames per second, 0.1 s is frame 6 and 0.2 s is
    // frame 12.
    std::vector<int> downFrames, upFrames;
    // The starting values differ from the expected 0 and 0.5, so a sample that was not taken fails
    // the test.
    float tiltBefore = 1, tiltAfter = 0;
    for (int frame = 0; frame < 20; ++frame) {
        backend.PumpEvents(engine);
        engine.Step(backend.NextFrameDelta(engine));
        if (engine.input().GetButtonDown("Jump")) downFrames.push_back(frame);
        if (engine.input().GetButtonUp("Jump")) upFrames.push_back(frame);
        if (frame == 5) tiltBefore = engine.input().acceleration().x;
        if (frame == 6) tiltAfter = engine.input().acceleration().x;
    }
    EXPECT_EQ(downFrames, std::vector<int>{6});
    EXPECT_EQ(upFrames, std::vector<int>{12});
    EXPECT_EQ(tiltBefore, 0.0f);
    EXPECT_EQ(tiltAfter, 0.5f);
    EXPECT_FALSE(backend.Finished(engine));  // no limit: runs until the game quits
}

TEST(HeadlessBackendTest, ReportsTheHeadlessScreenAndStopsAtTheFrameLimit) {
    Engine engine(TestEngine());
    HeadlessBackend backend(3);
    backend.Open(engine);
    EXPECT_EQ(engine.input().screenWidth(), 640);
    EXPECT_EQ(engine.input().screenHeight(), 960);
    EXPECT_EQ(engine.input().dpi(), 326.0f);
    EXPECT_FALSE(engine.input().mousePresent());
    int frames = 0;
    while (!backend.Finished(engine)) {
        backend.PumpEvents(engine);
        // The delta is compared exactly because it is a fixed step, not measured time. Step is not
        // called in this loop, so the limit of 3 has to be reached through the backend's own
        // calls.
        EXPECT_EQ(backend.NextFrameDelta(engine), 1.0 / 60);
        ++frames;
    }
    EXPECT_EQ(frames, 3);
}

}  // namespace
}  // namespace sb
