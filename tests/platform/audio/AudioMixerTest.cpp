/*
 * Checks the voice mixer through its two ways of moving time: Mix renders interleaved stereo as a
 * sound device would ask for it, and Advance moves the voices by seconds with no output. Play
 * returns an id that the other calls use to reach the voice. Ends met inside Mix wait for
 * DrainEvents before the event hook sees them, while Advance reports them itself. Most clips are
 * constant signals, so an output sample is simply the sum of value times volume over the voices
 * heard.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"

namespace sb {
namespace {

constexpr int kRate = 44100;

std::shared_ptr<const AudioClip> Constant(double seconds, float value, std::string name = "dc") {
    return std::make_shared<AudioClip>(
        std::move(name), kRate, 1,
        std::vector<float>(static_cast<size_t>(std::lround(seconds * kRate)), value));
}

// Mixes `frames` frames in device-sized blocks and returns the interleaved output.
std::vector<float> MixFrames(AudioMixer& mixer, int frames) {
    std::vector<float> out(2 * static_cast<size_t>(frames));
    for (int done = 0; done < frames; done += 512) {
        // Offsets count floats, two to a frame, while Mix takes frames. 1000 frames go out as
        // blocks of 512 and 488.
        mixer.Mix(out.data() + 2 * done, std::min(512, frames - done));
    }
    return out;
}

float MaxAbs(const std::vector<float>& v) {
    float m = 0.0f;
    for (float s : v)
        m = std::max(m, std::fabs(s));
    return m;
}

// Moves the mixer on by `seconds`, either by mixing samples (device) or by Advance (headless).
void MoveOn(AudioMixer& mixer, bool headless, double seconds) {
    if (headless) {
        mixer.Advance(seconds);
    } else {
        MixFrames(mixer, static_cast<int>(std::lround(seconds * kRate)));
        // After Mix, ends stay queued until this call; Advance needs no such step, so both
        // branches leave the same state behind.
        mixer.DrainEvents();
    }
}

TEST(AudioMixerTest, PitchSetsWhenAVoiceEndsInBothModes) {
    // A 1 s clip ends after 1/|pitch| s (pitch clamped to [-3, 3]); backwards it runs from the end.
    const struct {
        float pitch;
        double endsAfter;
    } cases[] = {{1.0f, 1.0},  {2.0f, 0.5},  {3.0f, 1.0 / 3},  {10.0f, 1.0 / 3},
                 {-1.0f, 1.0}, {-2.0f, 0.5}, {-10.0f, 1.0 / 3}};
    auto clip = Constant(1.0, 0.5f);
    for (bool headless : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << "pitch " << c.pitch << (headless ? " headless" : ""));
            AudioMixer mixer;
            int id = mixer.Play(clip, {.pitch = c.pitch});
            // A quarter of the playing time is a quarter of the clip at whatever pitch, so the
            // position is 0.25 forwards and 0.75 when running back from the end.
            MoveOn(mixer, headless, c.endsAfter / 4);
            EXPECT_NEAR(mixer.Position(id), c.pitch > 0 ? 0.25 : 0.75, 1e-4);
            // 0.25 + 0.73 = 0.98 of the playing time, still sounding; the next 0.03 reaches 1.01.
            // The margins on both sides absorb the rounding to whole frames in device mode.
            MoveOn(mixer, headless, c.endsAfter * 0.73);
            EXPECT_TRUE(mixer.IsPlaying(id));
            MoveOn(mixer, headless, c.endsAfter * 0.03);
            EXPECT_FALSE(mixer.IsPlaying(id));
        }
    }
}

TEST(AudioMixerTest, PitchZeroHoldsThePosition) {
    AudioMixer mixer;
    int id = mixer.Play(Constant(1.0, 0.5f));
    mixer.Advance(0.25);
    // A voice at pitch 0 neither moves nor ends. Five seconds of Advance and one second of mixing
    // would each outlast the 1 s clip.
    mixer.SetPitch(id, 0.0f);
    mixer.Advance(5.0);
    MixFrames(mixer, kRate);
    EXPECT_TRUE(mixer.IsPlaying(id));
    EXPECT_NEAR(mixer.Position(id), 0.25, 1e-9);
}

TEST(AudioMixerTest, ResamplesWithLinearInterpolation) {
    AudioMixer mixer;
    // At pitch 0.5 each output frame moves half a clip frame: positions 0, 0.5, 1, 1.5, 2, 2.5.
    // The last one has no following frame to blend with, so it repeats 1.0.
    mixer.Play(std::make_shared<AudioClip>("ramp", kRate, 1, std::vector<float>{0.0f, 0.5f, 1.0f}),
               {.pitch = 0.5f});
    const std::vector<float> out = MixFrames(mixer, 6);
    const float expected[] = {0.0f, 0.25f, 0.5f, 0.75f, 1.0f, 1.0f};  // holds the last frame
    for (int i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(out[2 * i], expected[i]) << i;
        // The clip is mono, so left and right have to match.
        EXPECT_FLOAT_EQ(out[2 * i + 1], expected[i]) << i;
    }
    EXPECT_EQ(MaxAbs(MixFrames(mixer, 4)), 0.0f);  // ended after 3 / 0.5 frames
}

TEST(AudioMixerTest, OneShotsOverlapAndSum) {
    AudioMixer mixer;
    auto clip = Constant(0.5, 0.25f);
    int a = mixer.Play(clip);
    int b = mixer.Play(clip, {.volume = 0.5f});
    EXPECT_NE(a, b);
    EXPECT_TRUE(mixer.IsPlaying(a) && mixer.IsPlaying(b));
    std::vector<float> out = MixFrames(mixer, 100);
    // 0.25 + 0.5 · 0.25 = 0.375; the master volume of 0.5 below halves that sum to 0.1875.
    EXPECT_FLOAT_EQ(out[0], 0.375f);
    // Index 199 is the right channel of the last of the 100 frames.
    EXPECT_FLOAT_EQ(out[199], 0.375f);
    mixer.SetMasterVolume(0.5f);
    out = MixFrames(mixer, 1);
    EXPECT_FLOAT_EQ(out[0], 0.1875f);
    EXPECT_FLOAT_EQ(out[1], 0.1875f);
}

TEST(AudioMixerTest, LoopKeepsPlayingUntilLoopIsCleared) {
    AudioMixer mixer;
    int id = mixer.Play(Constant(0.1, 0.5f), {.loop = true});
    mixer.Advance(1.05);
    EXPECT_TRUE(mixer.IsPlaying(id));
    // 1.05 s is ten full passes of the 0.1 s clip plus 0.05 s. The half second mixed next is five
    // whole passes, so the position is 0.05 again when the pitch turns negative.
    EXPECT_NEAR(mixer.Position(id), 0.05, 1e-6);
    const std::vector<float> out = MixFrames(mixer, kRate / 2);  // wraps five times
    for (float s : out)
        ASSERT_FLOAT_EQ(s, 0.5f);
    mixer.SetPitch(id, -1.0f);  // backwards loops too
    mixer.Advance(0.37);
    EXPECT_NEAR(mixer.Position(id), 0.08, 1e-6);  // 0.05 - 0.37 wrapped into [0, 0.1)
    mixer.SetLoop(id, false);
    // Running backwards from 0.08 with looping off: 0.07 s leaves 0.01 s to go, and 0.02 s more
    // passes the start and ends the voice.
    mixer.Advance(0.07);
    EXPECT_TRUE(mixer.IsPlaying(id));
    mixer.Advance(0.02);
    EXPECT_FALSE(mixer.IsPlaying(id));
}

TEST(AudioMixerTest, StopEndsOnlyThatVoice) {
    AudioMixer mixer;
    std::vector<VoiceEvent> events;
    mixer.SetEventHook([&](const VoiceEvent& e) { events.push_back(e); });
    int a = mixer.Play(Constant(1.0, 0.25f, "a"));
    int b = mixer.Play(Constant(1.0, 0.5f, "b"));
    mixer.Stop(b);
    // Stopping an ended voice again must add no event, which the count of three below checks: two
    // starts and one stop.
    mixer.Stop(b);
    EXPECT_TRUE(mixer.IsPlaying(a));
    EXPECT_FALSE(mixer.IsPlaying(b));
    EXPECT_EQ(mixer.Position(b), 0.0);
    // Only the first clip's 0.25 is left in the output.
    EXPECT_FLOAT_EQ(MixFrames(mixer, 10)[0], 0.25f);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[2].kind, VoiceEventKind::Stopped);
    EXPECT_EQ(events[2].voice, b);
    EXPECT_EQ(events[2].clip, "b");
    EXPECT_EQ(events[2].reason, VoiceStopReason::Stopped);
}

TEST(AudioMixerTest, MuteIsSilentButKeepsMoving) {
    AudioMixer mixer;
    auto clip = Constant(1.0, 0.5f);
    int muted = mixer.Play(clip, {.mute = true});
    // Starts at volume 0 and is then raised to 1, so the silence below can come only from the
    // mute.
    int heard = mixer.Play(clip, {.volume = 0.0f});
    mixer.SetVolume(heard, 1.0f);
    mixer.SetMute(heard, true);
    EXPECT_EQ(MaxAbs(MixFrames(mixer, kRate / 4)), 0.0f);
    EXPECT_NEAR(mixer.Position(muted), 0.25, 1e-9);
    mixer.SetMute(heard, false);
    // Back at its full 0.5 alone, since the other voice is still muted.
    EXPECT_FLOAT_EQ(MixFrames(mixer, 1)[0], 0.5f);
    mixer.Advance(0.25);
    // The single frame mixed just above adds about 0.00002 s, hence the wider tolerance than
    // before.
    EXPECT_NEAR(mixer.Position(muted), 0.5, 1e-4);
}

TEST(AudioMixerTest, PausedMixIsSilentAndNothingMoves) {
    AudioMixer mixer;
    int id = mixer.Play(Constant(1.0, 0.5f));
    mixer.SetPaused(true);
    EXPECT_EQ(MaxAbs(MixFrames(mixer, 1000)), 0.0f);
    // Two seconds would run past the end of the 1 s clip if a pause did not also hold Advance.
    mixer.Advance(2.0);
    EXPECT_TRUE(mixer.IsPlaying(id));
    EXPECT_EQ(mixer.Position(id), 0.0);
    mixer.SetPaused(false);
    mixer.Advance(0.5);
    EXPECT_NEAR(mixer.Position(id), 0.5, 1e-9);
}

TEST(AudioMixerTest, NullClipPlaysNothing) {
    AudioMixer mixer;
    int events = 0;
    mixer.SetEventHook([&](const VoiceEvent&) { ++events; });
    const int id = mixer.Play(nullptr, {.loop = true});
    EXPECT_EQ(id, AudioMixer::kInvalidVoice);
    // A clip without frames is refused in the same way as a null one.
    EXPECT_EQ(mixer.Play(std::make_shared<AudioClip>("empty", kRate, 1, std::vector<float>{})),
              AudioMixer::kInvalidVoice);
    // Calls with the invalid id have to pass without effect, so callers can use the result of Play
    // unchecked.
    mixer.SetPitch(id, 2.0f);
    mixer.Stop(id);
    mixer.Advance(1.0);
    EXPECT_FALSE(mixer.IsPlaying(id));
    EXPECT_EQ(MaxAbs(MixFrames(mixer, 100)), 0.0f);
    EXPECT_EQ(events, 0);
}

TEST(AudioMixerTest, EndsInsideMixAreReportedOnDrain) {
    AudioMixer mixer;
    std::vector<VoiceEvent> events;
    mixer.SetEventHook([&](const VoiceEvent& e) { events.push_back(e); });
    const int first = mixer.Play(Constant(0.01, 0.5f, "first"));
    // Started later but shorter, so it ends first; order of start and order of end can then be
    // told apart.
    const int second = mixer.Play(Constant(0.005, 0.5f, "second"));
    // Starts are reported by Play itself, before anything is mixed.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, VoiceEventKind::Started);
    EXPECT_EQ(events[0].clip, "first");
    EXPECT_EQ(events[0].voice, first);

    MixFrames(mixer, kRate / 10);
    // The voice counts as ended straight away; only its event waits for the drain.
    EXPECT_FALSE(mixer.IsPlaying(first));
    EXPECT_EQ(events.size(), 2u);  // not from the audio thread
    mixer.DrainEvents();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[2].voice, second);  // in the order they ended
    EXPECT_EQ(events[3].voice, first);
    EXPECT_EQ(events[3].kind, VoiceEventKind::Stopped);
    EXPECT_EQ(events[3].reason, VoiceStopReason::Ended);

    // Headless ends are reported by Advance itself, also in the order they happened.
    const int third = mixer.Play(Constant(0.01, 0.5f, "third"));
    const int fourth = mixer.Play(Constant(0.005, 0.5f, "fourth"));
    // One step of about 0.0167 s covers both ends, 0.005 and 0.01, and they must still be reported
    // by the time at which they fell.
    mixer.Advance(1.0 / 60);
    ASSERT_EQ(events.size(), 8u);
    EXPECT_EQ(events[6].voice, fourth);
    EXPECT_EQ(events[7].voice, third);
    EXPECT_EQ(events[7].reason, VoiceStopReason::Ended);
}

TEST(AudioMixerTest, EndedVoicesFreeTheirSlotsWithoutADrain) {
    // Room for two voices at once.
    AudioMixer mixer(kRate, 2);
    auto clip = Constant(0.01, 0.5f);
    EXPECT_NE(mixer.Play(clip), AudioMixer::kInvalidVoice);
    EXPECT_NE(mixer.Play(clip), AudioMixer::kInvalidVoice);
    EXPECT_EQ(mixer.Play(clip), AudioMixer::kInvalidVoice);  // every voice busy
    // Deliberately no DrainEvents: a slot has to be free once its voice has ended, even while the
    // event is still waiting.
    MixFrames(mixer, kRate / 10);
    EXPECT_NE(mixer.Play(clip), AudioMixer::kInvalidVoice);
    EXPECT_NE(mixer.Play(clip), AudioMixer::kInvalidVoice);
}

}  // namespace
}  // namespace sb
