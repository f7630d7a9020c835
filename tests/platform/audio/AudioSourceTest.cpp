// AudioSource and AudioListener on the engine's mixer (no sound device: the frame loop advances
// the voices on real time).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/TypeRegistry.h"

namespace sb {
namespace {

// A constant mono signal of `seconds`.
std::shared_ptr<AudioClip> Tone(const std::string& name, double seconds) {
    // The cast truncates, which is harmless for the whole seconds used here.
    const int frames = static_cast<int>(seconds * AudioClip::kDefaultSampleRate);
    return std::make_shared<AudioClip>(name, AudioClip::kDefaultSampleRate, 1,
                                       std::vector<float>(frames, 0.25f));
}

// Each test gets an engine of its own. MakeSource may be called repeatedly to put further sources
// into the same scene, and they share one 2 s clip that outlasts the frames stepped here.
class AudioSourceTest : public ::testing::Test {
protected:
    // A source on an active object, holding a 2 s clip, not playing.
    AudioSource& MakeSource(const std::string& name = "Speaker") {
        GameObject& o = engine->scene().CreateObject(name);
        auto* s = o.AddComponent<AudioSource>();
        // Playing on awake is the default, but the clip arrives only after the component has been
        // added, so the source starts out silent.
        s->setClip(tone);
        return *s;
    }
    // Peak of the next `frames` mixed frames.
    float MixPeak(int frames = 256) {
        std::vector<float> out(2 * frames);
        // Mixing also moves the voices on by `frames`, so measuring a peak uses up playing time.
        engine->audio().Mix(out.data(), frames);
        float peak = 0;
        for (float v : out)
            peak = std::max(peak, std::abs(v));
        return peak;
    }

    std::unique_ptr<Engine> engine = test::MakeEngine();
    std::shared_ptr<AudioClip> tone = Tone("Tone", 2.0);
};

TEST_F(AudioSourceTest, PlayRestartsFromTheStartOnANewVoice) {
    AudioSource& s = MakeSource();
    s.Play();
    const int first = s.voice();
    test::StepFrames(*engine, 30);
    // 30 frames of 1/60 s make 0.5 s.
    EXPECT_NEAR(s.time(), 0.5f, 1e-4f);

    s.Play();
    // A restart takes a fresh voice instead of rewinding the old one. The old voice has to be
    // stopped too, or both would sound together.
    EXPECT_NE(s.voice(), first);
    EXPECT_FALSE(engine->audio().IsPlaying(first));
    EXPECT_TRUE(s.isPlaying());
    EXPECT_EQ(s.time(), 0.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndOutliveStop) {
    AudioSource& s = MakeSource();
    s.Play();
    s.PlayOneShot(Tone("Blip", 1.0), 0.5f);
    s.PlayOneShot(Tone("Blip", 1.0));
    ASSERT_EQ(s.oneShotVoices().size(), 2u);

    // Ends the main voice only; the one-shots are tracked in a list of their own and run to their
    // end.
    s.Stop();
    EXPECT_FALSE(s.isPlaying());
    EXPECT_EQ(s.oneShotVoices().size(), 2u);

    // One frame more than the 60 that make up a second, so rounding cannot leave a one-shot just
    // short of its end. The list must then empty without a further call on the source.
    test::StepFrames(*engine, 61);  // past the end of the 1 s one-shots
    EXPECT_TRUE(s.oneShotVoices().empty());
}

TEST_F(AudioSourceTest, PitchIsClampedAndReachesTheLiveVoice) {
    struct Case {
        float set, expected;
    };
    for (Case c : {Case{5, 3}, Case{-7, -3}, Case{1.5f, 1.5f}}) {
        AudioSource& s = MakeSource();
        // Set before anything plays, so this covers the stored value; the part after the loop
        // covers a voice that is already running.
        s.setPitch(c.set);
        EXPECT_EQ(s.pitch(), c.expected) << c.set;
    }
    AudioSource& s = MakeSource();
    s.Play();
    s.setPitch(2.0f);
    test::StepFrames(*engine, 15);
    EXPECT_NEAR(s.time(), 0.5f, 1e-4f);  // 0.25 s of real time at double speed
}

TEST_F(AudioSourceTest, MuteSilencesTheVoiceWhileItKeepsPlaying) {
    AudioSource& s = MakeSource();
    s.Play();
    // With the main voice and a one-shot both sounding, a peak of 0 needs the mute to reach both.
    s.PlayOneShot(tone);
    EXPECT_GT(MixPeak(), 0.0f);

    s.setMute(true);
    EXPECT_EQ(MixPeak(), 0.0f);
    EXPECT_TRUE(s.isPlaying());
    // No frame was stepped in this test: the time moved through the mixing inside MixPeak,
    // including the muted block.
    EXPECT_GT(s.time(), 0.0f);

    s.setMute(false);
    EXPECT_GT(MixPeak(), 0.0f);
}

TEST_F(AudioSourceTest, SwitchingOffStopsEveryVoice) {
    struct Case {
        const char* name;
        // Takes the engine as well because the destroy case needs the scene and a step of the
        // frame loop.
        std::function<void(Engine&, AudioSource&)> off;
    };
    const Case cases[] = {
        {"disable", [](Engine&, AudioSource& s) { s.setEnabled(false); }},
        {"deactivate", [](Engine&, AudioSource& s) { s.gameObject().SetActive(false); }},
        {"destroy",
         [](Engine& e, AudioSource& s) {
             e.scene().Destroy(&s.gameObject());
             // Destroying is followed by one step before the voices are checked, and after it `s`
             // must not be used again.
             e.Step(test::kFrame);
         }},
    };
    for (const Case& c : cases) {
        AudioSource& s = MakeSource(c.name);
        s.Play();
        s.PlayOneShot(tone);
        // Both ids are copied before switching off, since in the destroy case the source can no
        // longer be asked for them afterwards.
        const int main = s.voice();
        // at() throws if the one-shot never started, where an unchecked index would read past the
        // list.
        const int shot = s.oneShotVoices().at(0);
        c.off(*engine, s);
        EXPECT_FALSE(engine->audio().IsPlaying(main)) << c.name;
        EXPECT_FALSE(engine->audio().IsPlaying(shot)) << c.name;
    }
    // A switched-off source starts nothing.
    AudioSource& s = MakeSource();
    // Play and PlayOneShot on a disabled source have to be ignored, not kept for when it is
    // enabled.
    s.setEnabled(false);
    s.Play();
    s.PlayOneShot(tone);
    EXPECT_FALSE(s.isPlaying());
    EXPECT_TRUE(s.oneShotVoices().empty());
}

TEST_F(AudioSourceTest, PlayOnAwakeStartsWhenEnabledAndReportsTheStart) {
    std::vector<VoiceEvent> events;
    // Set before the scene text is added, because the voice starts while the objects are being
    // added and its event would otherwise be missed.
    engine->audio().SetEventHook([&](const VoiceEvent& e) { events.push_back(e); });
    test::AddSceneText(*engine, R"({"objects": [
        {"name": "Awake", "components": [{"type": "AudioSource", "clip": "TestBeep"}]},
        {"name": "Quiet", "components": [
            {"type": "AudioSource", "clip": "TestBeep", "playOnAwake": false}]}]})");
    auto* awake = engine->scene().Find("Awake")->GetComponent<AudioSource>();
    auto* quiet = engine->scene().Find("Quiet")->GetComponent<AudioSource>();
    EXPECT_TRUE(awake->isPlaying());
    EXPECT_FALSE(quiet->isPlaying());
    // Exactly one start: the source with "playOnAwake": false must not report one.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, VoiceEventKind::Started);
    EXPECT_EQ(events[0].clip, "TestBeep");

    // Enabling again plays again; the copy of a playing source has no voice of its own.
    awake->setEnabled(false);
    awake->setEnabled(true);
    EXPECT_TRUE(awake->isPlaying());
    // Switched off before copying; otherwise the copy would start a voice by itself and the check
    // could not show that the running one is not carried over.
    awake->setPlayOnAwake(false);
    GameObject& copy = engine->scene().Instantiate(awake->gameObject());
    EXPECT_FALSE(copy.GetComponent<AudioSource>()->isPlaying());

    Json dump = Json::object();
    // Saves each registered field by name, so the dump holds live state such as "isPlaying" next
    // to settings such as "pitch".
    for (const FieldInfo* f : awake->type().fields())
        dump[f->name] = f->save(*awake);
    EXPECT_EQ(dump["clip"], "TestBeep");
    EXPECT_EQ(dump["isPlaying"], true);
    EXPECT_EQ(dump["pitch"], 1.0);
}

TEST_F(AudioSourceTest, MissingClipPlaysNothing) {
    test::AddSceneText(*engine, R"({"objects": [
        {"name": "Empty", "components": [{"type": "AudioSource", "clip": null}]}]})");
    auto* s = engine->scene().Find("Empty")->GetComponent<AudioSource>();
    // Without a clip each of these calls has to be harmless, and so do the stepped frames, in
    // which the source has no voice to follow.
    s->Play();
    s->PlayOneShot(nullptr);
    s->setVolume(0.5f);
    test::StepFrames(*engine, 2);
    EXPECT_FALSE(s->isPlaying());
    // The source reports the mixer's invalid id, the same value Play gives for a null clip.
    EXPECT_EQ(s->voice(), AudioMixer::kInvalidVoice);
    EXPECT_TRUE(s->oneShotVoices().empty());
    EXPECT_EQ(s->time(), 0.0f);
}

TEST_F(AudioSourceTest, ListenerSetsTheMixersMasterVolumeAndPause) {
    GameObject& o = engine->scene().CreateObject("Camera");
    auto* listener = o.AddComponent<AudioListener>();
    // 1.5 is above the range, and the mixer receives 1. No frame is stepped before the checks, so
    // the setters have to reach the mixer at once.
    listener->setVolume(1.5f);
    listener->setPause(true);
    EXPECT_EQ(engine->audio().masterVolume(), 1.0f);
    EXPECT_TRUE(engine->audio().paused());
    listener->setVolume(0.25f);
    listener->setPause(false);
    EXPECT_EQ(engine->audio().masterVolume(), 0.25f);
    EXPECT_FALSE(engine->audio().paused());
}

}  // namespace
}  // namespace sb
