/*
 * Checks how a player moves its clip states through time and blends them into one value for each
 * path and property. AddClip creates a state, Play, CrossFade and Blend start it and set its
 * weight or the weight it is heading for, Advance moves times and fades, and Sample reads the
 * result. The clips are constants or a straight ramp, so a constant's blended value exposes the
 * weights and a ramp's value exposes the time. Value picks one channel out of the sample and gives
 * NaN when it is absent, which keeps "not written" apart from a written 0.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/animation/AnimationPlayer.h"
#include "platform/core/Log.h"

namespace sb {
namespace {

// Frame counts below turn into seconds through this: 9 frames are 0.15 s and 18 frames are 0.3 s.
constexpr float kFrame = 1.0f / 60.0f;
constexpr AnimatedProperty kX = AnimatedProperty::LocalPositionX;
constexpr AnimatedProperty kY = AnimatedProperty::LocalPositionY;

// A clip holding Body x at `value` for `length` seconds.
std::shared_ptr<AnimationClip> Hold(const std::string& name, float value, float length = 1.0f,
                                    AnimatedProperty property = kX) {
    // Loop keeps the state running however many frames a test steps, so it stops only through the
    // call under test.
    auto clip = std::make_shared<AnimationClip>(name, length, WrapMode::Loop);
    clip->SetCurve("Body", property, AnimationCurve::Constant(0, length, value));
    return clip;
}

// A clip moving Body x from 0 to 1 over 1 s.
std::shared_ptr<AnimationClip> Ramp(WrapMode mode) {
    auto clip = std::make_shared<AnimationClip>("Ramp", 1.0f, mode);
    // Inside the clip the value equals the time in seconds, so a sample shows directly where
    // wrapping put the playhead.
    clip->SetCurve("Body", kX, AnimationCurve::Linear(0, 0, 1, 1));
    return clip;
}

// Goes frame by frame instead of in one big step, so fades build up over many small additions, as
// they do in a running game.
void Step(AnimationPlayer& player, int frames) {
    for (int i = 0; i < frames; ++i)
        player.Advance(kFrame);
}

// The sampled value of `property` on Body; NaN when the sample leaves it out.
float Value(AnimationPlayer& player, AnimatedProperty property = kX) {
    for (const auto& v : player.Sample()) {
        if (v.path == "Body" && v.property == property) return v.value;
    }
    // NaN equals nothing, itself included, so a missing channel fails a comparison with any
    // number, and a test for absence has to use isnan.
    return std::numeric_limits<float>::quiet_NaN();
}

TEST(AnimationPlayerTest, PlayStopsTheOtherStatesOfItsLayerOnly) {
    AnimationPlayer player;
    player.AddClip(Hold("Drive", 10));
    player.AddClip(Hold("Jump", 20));
    // Flash sits on another layer and drives y, so neither stopping nor blending on the x layer
    // should touch it. It starts first, which means that playing Drive already has to leave it
    // alone.
    player.AddClip(Hold("Flash", 5, 1.0f, kY))->setLayer(1);
    player.Play("Flash");
    player.Play("Drive");
    // Gives Drive a time above 0, without which the check that stopping rewinds it would prove
    // nothing.
    Step(player, 6);
    player.Play("Jump");
    EXPECT_FALSE(player.IsPlaying("Drive"));
    EXPECT_EQ(player["Drive"]->weight(), 0.0f);
    EXPECT_EQ(player["Drive"]->time(), 0.0f);
    EXPECT_TRUE(player.IsPlaying("Flash"));
    EXPECT_EQ(player["Jump"]->weight(), 1.0f);
    EXPECT_EQ(player["Jump"]->time(), 0.0f);
    EXPECT_FLOAT_EQ(Value(player), 20.0f);
    EXPECT_FLOAT_EQ(Value(player, kY), 5.0f);

    // Stopping by name ends one state, and the player still counts as playing because Jump runs;
    // Stop without a name ends the rest.
    player.Stop("Flash");
    EXPECT_FALSE(player.IsPlaying("Flash"));
    EXPECT_TRUE(player.isPlaying());
    player.Stop();
    EXPECT_FALSE(player.isPlaying());
    EXPECT_TRUE(player.Sample().empty());  // nothing plays: nothing is written
}

TEST(AnimationPlayerTest, CrossFadeMovesWeightsLinearlyAndStopsTheOldState) {
    AnimationPlayer player;
    player.AddClip(Hold("Drive", 10));
    player.AddClip(Hold("Jump", 20));
    player.Play("Drive");
    Step(player, 30);
    player.CrossFade("Jump", 0.3f);
    Step(player, 9);  // half of 0.3 s
    EXPECT_NEAR(player["Drive"]->weight(), 0.5f, 1e-5f);
    EXPECT_NEAR(player["Jump"]->weight(), 0.5f, 1e-5f);
    EXPECT_NEAR(player["Jump"]->time(), 9 * kFrame, 1e-5f);  // restarted from 0
    // 0.5 · 10 + 0.5 · 20 = 15.
    EXPECT_NEAR(Value(player), 15.0f, 1e-4f);
    Step(player, 9);
    EXPECT_FALSE(player.IsPlaying("Drive"));
    // Compared exactly: the fade has to land on 0 and 1 even though 18 added frame lengths need
    // not sum to precisely 0.3.
    EXPECT_EQ(player["Drive"]->weight(), 0.0f);
    EXPECT_EQ(player["Jump"]->weight(), 1.0f);
    EXPECT_FLOAT_EQ(Value(player), 20.0f);

    // Fading back to a state that still plays keeps its time.
    player.Play("Drive");
    Step(player, 12);
    player.CrossFade("Jump", 0.3f);
    Step(player, 3);
    player.CrossFade("Drive", 0.3f);
    // 12 frames before the fade and 3 during it. Fading back must not rewind Drive as it would a
    // state that had stopped.
    EXPECT_NEAR(player["Drive"]->time(), 15 * kFrame, 1e-5f);
    // A zero-length fade switches at once.
    player.CrossFade("Jump", 0.0f);
    // No Advance comes in between, so the call itself has to stop the old state and set the new
    // weight.
    EXPECT_FALSE(player.IsPlaying("Drive"));
    EXPECT_EQ(player["Jump"]->weight(), 1.0f);
}

TEST(AnimationPlayerTest, BlendMovesOneWeightAndLeavesOthersAlone) {
    AnimationPlayer player;
    player.AddClip(Hold("Drive", 10));
    player.AddClip(Hold("Lean", 20));
    player.Play("Drive");
    // Moves Lean from 0 towards 0.5 over 0.3 s without stopping Drive, hence 0.25 after 9 frames.
    player.Blend("Lean", 0.5f, 0.3f);
    Step(player, 9);
    EXPECT_NEAR(player["Lean"]->weight(), 0.25f, 1e-5f);
    Step(player, 9);
    EXPECT_EQ(player["Lean"]->weight(), 0.5f);
    Step(player, 30);
    EXPECT_EQ(player["Lean"]->weight(), 0.5f);
    EXPECT_EQ(player["Drive"]->weight(), 1.0f);
    // The weights add up to 1.5, so the sum is divided by that total: (10 + 10) / 1.5 is about
    // 13.33.
    EXPECT_NEAR(Value(player), (10.0f + 0.5f * 20.0f) / 1.5f, 1e-4f);

    // Contrast with CrossFade, where the state that fades out is also stopped.
    player.Blend("Lean", 0.0f, 0.1f);
    Step(player, 6);
    EXPECT_TRUE(player.IsPlaying("Lean"));  // blended out, still running
    EXPECT_EQ(player["Lean"]->weight(), 0.0f);
}

TEST(AnimationPlayerTest, SampleNormalisesPerChannelAndFillsWithTheBindPose) {
    AnimationPlayer player;
    player.AddClip(Hold("A", 10));
    player.AddClip(Hold("B", 20));
    player.AddClip(Hold("C", 8, 1.0f, kY));
    // Three clips but two channels, since A and B both drive x on Body.
    ASSERT_EQ(player.channels().size(), 2u);
    const int x = player.FindChannel("Body", kX);
    player.SetBindValue(x, 4.0f);
    // No clip drives the scale, so there is no channel and the index is -1.
    EXPECT_EQ(player.FindChannel("Body", AnimatedProperty::LocalScaleX), -1);

    const struct {
        float a, b, c;
        // NAN marks a channel that must be missing from the sample. First row: (1 · 10 + 3 · 20) /
        // 4 = 17.5. Third row: x is 0.5 · 10 + 0.5 · 4 = 7, while y has its own total of 1 and is
        // not diluted by A.
        float x, y;
    } cases[] = {
        {1, 3, 0, 17.5f, NAN},         // weighted mean when the total reaches 1
        {0.25f, 0.25f, 0, 9.5f, NAN},  // 0.25·10 + 0.25·20 + 0.5·bind 4
        {0.5f, 0, 1, 7.0f, 8.0f},      // y is driven by C alone
        {0, 0, 0.5f, NAN, 4.0f},       // half way from the default bind value 0
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "weights " << c.a << ", " << c.b << ", " << c.c);
        // The player is shared by the cases to keep its bind value, so the weights of the last
        // case have to be cleared.
        player.Stop();
        const std::pair<const char*, float> weights[] = {{"A", c.a}, {"B", c.b}, {"C", c.c}};
        for (auto [name, w] : weights) {
            // A weight of 0 here means the state does not play at all, so it is not blended in.
            if (w == 0) continue;
            // A fade of length 0 sets the weight at once, which lets Sample follow with no
            // Advance.
            player.Blend(name, w, 0.0f);
        }
        const float gotX = Value(player, kX);
        const float gotY = Value(player, kY);
        if (std::isnan(c.x))
            EXPECT_TRUE(std::isnan(gotX)) << gotX;
        else
            EXPECT_NEAR(gotX, c.x, 1e-5f);
        if (std::isnan(c.y))
            EXPECT_TRUE(std::isnan(gotY)) << gotY;
        else
            EXPECT_NEAR(gotY, c.y, 1e-5f);
    }
}

TEST(AnimationPlayerTest, WrapModesAtTheEndOfTheClip) {
    const struct {
        WrapMode mode;
        float seconds;
        bool playing;
        // PingPong counts time over there and back, 2 s in all: 1.25 stays 1.25 and samples 2 -
        // 1.25 = 0.75, while 2.25 wraps to 0.25. ClampForever lets time run on and holds the last
        // value.
        float time;
        float value;
    } cases[] = {
        {WrapMode::Loop, 1.25f, true, 0.25f, 0.25f},
        {WrapMode::PingPong, 1.25f, true, 1.25f, 0.75f},
        {WrapMode::PingPong, 2.25f, true, 0.25f, 0.25f},
        {WrapMode::ClampForever, 1.5f, true, 1.5f, 1.0f},
        {WrapMode::Once, 1.25f, false, 0.0f, 1.0f},     // stopped; the end pose is sampled once
        {WrapMode::Default, 1.25f, false, 0.0f, 1.0f},  // plays as Once
    };
    for (const auto& c : cases) {
        AnimationPlayer player;
        player.AddClip(Ramp(c.mode));
        player.Play("Ramp");
        // The first step stays inside the clip, so the second crosses the end from the middle of
        // it.
        player.Advance(0.5f);
        player.Advance(c.seconds - 0.5f);
        const AnimationState& s = *player["Ramp"];
        EXPECT_EQ(s.enabled(), c.playing) << WrapModeName(c.mode);
        EXPECT_NEAR(s.time(), c.time, 1e-5f) << WrapModeName(c.mode);
        // Must come before the next Advance: a finished Once state is already disabled with weight
        // 0 but still gives its end pose, and the following Advance drops it.
        EXPECT_NEAR(Value(player), c.value, 1e-5f) << WrapModeName(c.mode);
        if (!c.playing) {
            EXPECT_EQ(s.weight(), 0.0f);
            player.Advance(kFrame);
            EXPECT_TRUE(player.Sample().empty());
        }
    }
}

TEST(AnimationPlayerTest, SpeedScalesTimeAndNegativeSpeedPlaysBackwards) {
    AnimationPlayer player;
    player.AddClip(Ramp(WrapMode::Loop));
    player.Play("Ramp");
    AnimationState& s = *player["Ramp"];
    s.setSpeed(0.0f);
    Step(player, 30);
    EXPECT_EQ(s.time(), 0.0f);
    s.setSpeed(-1.0f);
    player.Advance(0.25f);
    // 0 - 0.25 wraps round the 1 s loop to 0.75. At double speed the next 0.25 s adds 0.5, giving
    // 1.25, which wraps to 0.25.
    EXPECT_NEAR(s.time(), 0.75f, 1e-6f);
    EXPECT_NEAR(s.normalizedTime(), 0.75f, 1e-6f);
    s.setSpeed(2.0f);
    player.Advance(0.25f);
    EXPECT_NEAR(s.time(), 0.25f, 1e-6f);

    // Once backwards ends at the start.
    s.setWrapMode(WrapMode::Once);
    s.setSpeed(-1.0f);
    // Backwards play has to begin at the end. Half a second leads to 0.5, and 0.75 s more would
    // pass the start, so the state stops there with the value 0.
    s.setNormalizedTime(1.0f);
    player.Advance(0.5f);
    EXPECT_NEAR(Value(player), 0.5f, 1e-6f);
    player.Advance(0.75f);
    EXPECT_FALSE(s.enabled());
    EXPECT_NEAR(Value(player), 0.0f, 1e-6f);
}

TEST(AnimationPlayerTest, UnknownNamesLogOnceAndDoNothing) {
    Log log;
    // Keeps the errors provoked here out of the test output; the sink still receives them.
    log.SetStderrEnabled(false);
    std::vector<std::string> lines;
    log.AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    AnimationPlayer player(&log, "/Car");
    player.AddClip(Hold("Drive", 10));
    player.Play("Drive");
    // Refusing a null clip logs nothing: the first line recorded comes from Play.
    EXPECT_EQ(player.AddClip(nullptr), nullptr);

    // The same wrong name goes through several methods but is logged once, under the method that
    // met it first. "Duck" is a new name and adds the second line.
    EXPECT_FALSE(player.Play("Jmup"));
    EXPECT_FALSE(player.CrossFade("Jmup"));
    EXPECT_FALSE(player.Blend("Jmup"));
    EXPECT_FALSE(player.Blend("Duck"));
    player.Stop("Jmup");
    EXPECT_EQ(player.GetState("Jmup"), nullptr);
    EXPECT_FALSE(player.IsPlaying("Jmup"));
    // A failed Play must not stop what is already running on the layer.
    EXPECT_TRUE(player.IsPlaying("Drive"));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "/Car: Play: no animation clip named \"Jmup\"");
    EXPECT_EQ(log.errorCount(), 2);

    AnimationPlayer quiet;  // no log: still no crash
    EXPECT_FALSE(quiet.CrossFade("Anything"));
}

TEST(AnimationPlayerTest, AddClipWithAKnownNameReplacesTheClip) {
    AnimationPlayer player;
    AnimationState* first = player.AddClip(Hold("Drive", 10));
    player.Play("Drive");
    AnimationState* second = player.AddClip(Hold("Drive", 30, 1.0f, kY));
    // The state object is reused, so a pointer kept from the first AddClip stays good after the
    // clip is replaced.
    EXPECT_EQ(first, second);
    EXPECT_EQ(player.states().size(), 1u);
    // Replacing the clip stops the state, so it has to be played again.
    EXPECT_FALSE(second->enabled());
    player.Play("Drive");
    EXPECT_FLOAT_EQ(Value(player, kY), 30.0f);
    // The old clip's x curve must be gone along with it, leaving x out of the sample.
    EXPECT_TRUE(std::isnan(Value(player, kX)));
}

}  // namespace
}  // namespace sb
