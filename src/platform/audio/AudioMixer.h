#pragma once
// The software mixer: plays clips on voices and produces interleaved stereo float samples at the
// output rate.
//
// Threads: the audio device calls Mix() from its own callback thread; every other method belongs
// to the main thread. One mutex guards the voices. Main-thread calls hold it only to read or change
// a few fields; Mix() holds it while it mixes one device buffer and neither allocates nor frees
// memory inside it (voice slots are made up front, and a finished voice keeps its clip until the
// main thread frees the slot). The event hook is never called with the mutex held, so a hook may
// call back into the mixer.
//
// Without an audio device (headless runs) nobody calls Mix(); the frame loop calls Advance() with
// the frame's real time instead, so voices still end when they would have been heard ending.
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/Voice.h"
#include "platform/audio/VoiceEvent.h"
#include "platform/audio/VoiceParams.h"

namespace sb {

class AudioMixer {
public:
    static constexpr int kInvalidVoice = 0;
    static constexpr float kMaxPitch = 3.0f;
    static constexpr int kDefaultMaxVoices = 64;

    using EventHook = std::function<void(const VoiceEvent&)>;

    // `outputRate` in frames per second; at most `maxVoices` voices sound at once.
    explicit AudioMixer(int outputRate = AudioClip::kDefaultSampleRate,
                        int maxVoices = kDefaultMaxVoices);

    // --- main thread ---------------------------------------------------------------------------
    // Starts a voice and returns its id (ids are never reused). A null or empty clip, or no free
    // voice, plays nothing and returns kInvalidVoice. A voice started with a negative pitch begins
    // at the clip's end. Several voices may play the same clip at once.
    int Play(std::shared_ptr<const AudioClip> clip, const VoiceParams& params = {});
    // Ends a voice at once. Unknown or finished ids are ignored, as by every per-voice call.
    void Stop(int voice);
    void SetVolume(int voice, float volume);
    void SetPitch(int voice, float pitch);
    void SetLoop(int voice, bool loop);
    void SetMute(int voice, bool mute);
    bool IsPlaying(int voice) const;
    // Seconds into the voice's clip; 0 for a voice that is not playing.
    double Position(int voice) const;

    // Gain on the whole mix, clamped to [0, 1].
    void SetMasterVolume(float volume);
    float masterVolume() const;
    // While paused, Mix() gives silence and no voice moves (Mix and Advance alike).
    void SetPaused(bool paused);
    bool paused() const;

    // Moves every playing voice on by realSeconds × its pitch without producing samples; voices
    // that reach their end stop (and are reported before this returns).
    void Advance(double realSeconds);
    // Reports voices that ended inside Mix() on the audio thread. Call once per frame.
    void DrainEvents();
    // Called on the main thread when a voice starts (inside Play) and when it stops (inside Stop,
    // Advance, DrainEvents, or the next Play).
    void SetEventHook(EventHook hook) { hook_ = std::move(hook); }

    int outputRate() const { return outputRate_; }

    // --- audio thread --------------------------------------------------------------------------
    // Writes `frames` interleaved stereo frames (2 × frames floats, left first) to `out`,
    // replacing its contents, and moves the voices on. The mix is clipped to [-1, 1].
    void Mix(float* out, int frames);

private:
    Voice* Find(int voice);
    const Voice* Find(int voice) const;
    // Moves a voice by `delta` clip frames; false when a non-looping voice has reached its end.
    static bool Step(Voice& v, double delta);
    void End(Voice& v, VoiceStopReason reason, double when);
    void MixVoice(Voice& v, float* out, int frames);
    // Frees ended voices and reports them to the hook; main thread, mutex not held.
    void Flush();

    const int outputRate_;
    mutable std::mutex mutex_;
    std::vector<Voice> voices_;
    float master_ = 1.0f;
    bool paused_ = false;
    int nextId_ = 1;
    uint64_t endCounter_ = 0;
    double clock_ = 0.0;  // seconds the voices have been moved on (by Mix or Advance), unpaused
    EventHook hook_;      // main thread only
};

}  // namespace sb
