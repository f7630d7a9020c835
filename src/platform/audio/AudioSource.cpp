/*
 * Drives mixer voices by id for one scene object: a main voice in voice_ and a list of one-shots.
 * Setters store the value first and then pass it to the voices already started, while Play and
 * PlayOneShot hand the stored values to new ones. An id may outlive its voice, because a clip that
 * runs out does not reset it here; the mixer ignores finished ids, and isPlaying asks the mixer.
 */
#include "platform/audio/AudioSource.h"

#include <algorithm>
#include <utility>

#include "platform/content/AssetTraits.h"
#include "platform/core/Mathf.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

// The voice ids are left at their defaults. If they were copied, two sources would control the
// same voices and stopping one would silence the other.
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip_(o.clip_),
      volume_(o.volume_),
      pitch_(o.pitch_),
      loop_(o.loop_),
      mute_(o.mute_),
      playOnAwake_(o.playOnAwake_) {}

// Setters touch the mixer only when the source has started a voice, so they also work on a
// component that content loading is still filling in.

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    // Setting the same clip again returns early, so the main voice is not cut off.
    if (clip == clip_) return;
    if (voice_ != AudioMixer::kInvalidVoice) {
        audio().Stop(voice_);
        voice_ = AudioMixer::kInvalidVoice;
    }
    clip_ = std::move(clip);
}

void AudioSource::setVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
    if (voice_ != AudioMixer::kInvalidVoice) audio().SetVolume(voice_, volume_);
    // Each one-shot keeps its own scale: volume 0.5 with scale 0.8 gives 0.4.
    for (const OneShot& s : oneShots_)
        audio().SetVolume(s.voice, volume_ * s.volumeScale);
}

void AudioSource::setPitch(float pitch) {
    pitch_ = Mathf::Clamp(pitch, -AudioMixer::kMaxPitch, AudioMixer::kMaxPitch);
    if (voice_ != AudioMixer::kInvalidVoice) audio().SetPitch(voice_, pitch_);
    for (const OneShot& s : oneShots_)
        audio().SetPitch(s.voice, pitch_);
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    if (voice_ != AudioMixer::kInvalidVoice) audio().SetLoop(voice_, loop_);
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    if (voice_ != AudioMixer::kInvalidVoice) audio().SetMute(voice_, mute_);
    for (const OneShot& s : oneShots_)
        audio().SetMute(s.voice, mute_);
}

void AudioSource::Play() {
    if (!isActiveAndEnabled()) return;
    // Without this stop the old voice would play on with no id left here to control it.
    if (voice_ != AudioMixer::kInvalidVoice) audio().Stop(voice_);
    // A null clip gives kInvalidVoice: nothing plays.
    voice_ = audio().Play(clip_, VoiceParams{volume_, pitch_, loop_, mute_});
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!isActiveAndEnabled()) return;
    // Finished one-shots are dropped before one is added, so the list does not grow with each shot
    // fired.
    Prune();
    int id =
        audio().Play(std::move(clip), VoiceParams{volume_ * volumeScale, pitch_, false, mute_});
    // The scale is stored unclamped. At volume 0.8 and scale 2 the mixer limits the gain to 1, but
    // lowering the volume to 0.3 later gives 0.6.
    if (id != AudioMixer::kInvalidVoice) oneShots_.push_back({id, volumeScale});
}

void AudioSource::Stop() {
    if (voice_ == AudioMixer::kInvalidVoice) return;
    audio().Stop(voice_);
    voice_ = AudioMixer::kInvalidVoice;
}

bool AudioSource::isPlaying() const {
    return voice_ != AudioMixer::kInvalidVoice && audio().IsPlaying(voice_);
}

float AudioSource::time() const {
    if (voice_ == AudioMixer::kInvalidVoice) return 0.0f;
    return static_cast<float>(audio().Position(voice_));
}

std::vector<int> AudioSource::oneShotVoices() const {
    std::vector<int> out;
    for (const OneShot& s : oneShots_) {
        // This method is const, so it filters out finished voices and leaves their removal to
        // Prune.
        if (audio().IsPlaying(s.voice)) out.push_back(s.voice);
    }
    return out;
}

void AudioSource::Prune() {
    std::erase_if(oneShots_, [this](const OneShot& s) { return !audio().IsPlaying(s.voice); });
}

void AudioSource::StopAll() {
    Stop();
    for (const OneShot& s : oneShots_)
        audio().Stop(s.voice);
    oneShots_.clear();
}

void AudioSource::OnEnableInternal() {
    if (playOnAwake_) Play();
}

void AudioSource::OnDisableInternal() {
    StopAll();
}

// Properties are bound to the setters, not the fields, so values set by name are clamped and reach
// live voices too.
SB_REGISTER_COMPONENT(AudioSource) {
    t.Property("clip", &AudioSource::clip, &AudioSource::setClip);
    t.Property("volume", &AudioSource::volume, &AudioSource::setVolume);
    t.Property("pitch", &AudioSource::pitch, &AudioSource::setPitch);
    t.Property("loop", &AudioSource::loop, &AudioSource::setLoop);
    t.Property("mute", &AudioSource::mute, &AudioSource::setMute);
    t.Property("playOnAwake", &AudioSource::playOnAwake, &AudioSource::setPlayOnAwake);
    t.ReadOnly("isPlaying", &AudioSource::isPlaying);
    t.OnEnable(&AudioSource::OnEnableInternal);
    t.OnDisable(&AudioSource::OnDisableInternal);
}

}  // namespace sb
