#pragma once

namespace sb {

// How AudioMixer::Play starts a voice. Each value can be changed later through the voice id.
struct VoiceParams {
    float volume = 1.0f;  // linear gain, clamped to [0, 1]
    float pitch = 1.0f;   // playback rate, clamped to [-3, 3]; negative plays backwards, 0 holds
    bool loop = false;
    bool mute = false;  // silent, but the voice keeps moving through its clip
};

}  // namespace sb
