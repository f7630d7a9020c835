#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioMixer.h"
#include "platform/core/Mathf.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

void AudioListener::setVolume(float volume) {
    volume_ = Mathf::Clamp01(volume);
    Apply();
}

void AudioListener::setPause(bool pause) {
    pause_ = pause;
    Apply();
}

void AudioListener::OnEnableInternal() {
    Apply();
}

void AudioListener::Apply() {
    // Objects still being built (content loading, prefab templates) are not active in a
    // hierarchy, so they leave the mixer alone.
    if (!isActiveAndEnabled()) return;
    audio().SetMasterVolume(volume_);
    audio().SetPaused(pause_);
}

SB_REGISTER_COMPONENT(AudioListener) {
    t.Property("volume", &AudioListener::volume, &AudioListener::setVolume);
    t.Property("pause", &AudioListener::pause, &AudioListener::setPause);
    t.OnEnable(&AudioListener::OnEnableInternal);
}

}  // namespace sb
