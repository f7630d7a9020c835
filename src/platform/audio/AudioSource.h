#pragma once
// A sound emitter on a scene object: plays its clip on one main voice of the engine's mixer and
// fires one-shots on extra voices. The mixer is 2D: the object's position does not change the mix.
//
// Voices:
//   - Play() stops the main voice and starts the clip again from its start (from its end at a
//     negative pitch). A missing clip plays nothing.
//   - PlayOneShot(clip, scale) starts an extra, non-looping voice at volume × scale; one-shots
//     overlap each other and the main voice. Stop() ends the main voice only; one-shots run on
//     until their clip ends.
//   - Volume, pitch and mute apply to every live voice of the source at once (a one-shot keeps
//     its scale); loop applies to the main voice.
//   - Disabling the source, deactivating its object or removing it ends all of its voices. A
//     source that is not active and enabled starts nothing.
//   - With playOnAwake the clip plays each time the source becomes active and enabled.
// A copy (Instantiate) takes the inspector values and no voices.
#include <memory>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/Behaviour.h"

namespace sb {

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    AudioSource(const AudioSource& o);
    ~AudioSource() override = default;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip ends the main voice (one-shots go on).
    void setClip(std::shared_ptr<AudioClip> clip);
    // Linear gain, clamped to [0, 1].
    float volume() const { return volume_; }
    void setVolume(float volume);
    // Playback rate, clamped to [-3, 3]; negative plays backwards, 0 holds the voice.
    float pitch() const { return pitch_; }
    void setPitch(float pitch);
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    // Silent, but voices keep moving through their clips.
    bool mute() const { return mute_; }
    void setMute(bool mute);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool on) { playOnAwake_ = on; }

    void Play();
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void Stop();
    // Whether the main voice sounds (one-shots do not count).
    bool isPlaying() const;
    // Seconds into the main voice's clip; 0 when it is not playing. Hides Component::time():
    // inside this class the engine clock is Component::time().
    float time() const;

    // The mixer id of the main voice (AudioMixer::kInvalidVoice when none was started).
    int voice() const { return voice_; }
    // Mixer ids of the one-shots started and not yet seen ending.
    std::vector<int> oneShotVoices() const;

    // Bindings of the engine messages.
    void OnEnableInternal();
    void OnDisableInternal();

private:
    struct OneShot {
        int voice;
        float volumeScale;
    };

    // Ends the main voice and every one-shot.
    void StopAll();
    // Drops one-shots whose voices have ended.
    void Prune();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;

    // Runtime state, never copied.
    int voice_ = AudioMixer::kInvalidVoice;
    std::vector<OneShot> oneShots_;
};

}  // namespace sb
