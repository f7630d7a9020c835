#pragma once
// Marks the object that hears the scene (the camera rig) and carries the engine-wide sound
// settings: the master volume and the global pause of the mixer. The settings are applied to the
// engine's mixer when the listener becomes active and enabled and whenever they change while it
// is; they stay in force after the listener goes away. The mixer is 2D, so the listener's pose does
// not change the mix.
#include "platform/core/Behaviour.h"

namespace sb {

class AudioListener : public Behaviour {
public:
    // Gain on the whole mix, clamped to [0, 1].
    float volume() const { return volume_; }
    void setVolume(float volume);
    // While paused no voice moves and the mix is silent.
    bool pause() const { return pause_; }
    void setPause(bool pause);

    // Binding of the enable message.
    void OnEnableInternal();

private:
    void Apply();

    float volume_ = 1.0f;
    bool pause_ = false;
};

}  // namespace sb
