#pragma once
// Plays the trigger cue of MainCameraObject's sound board shortly after the scene controller
// asks for it (StartDelayedCue, when the confirmation panel closes with its sound action), or,
// when the trigger is not yet ready, as soon as it is. `cueReady` is scene data only.
//
// The delay is game time; the routine runs on the caller's component (the scene controller).
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace sb {

class SoundTrigger : public Behaviour {
public:
    static constexpr float kFirstWait = 0.25f;  // game seconds
    static constexpr float kSecondWait = 0.1f;  // game seconds, after the first

    bool cuePending = false;  // a delayed cue waits for cueReady
    bool cueReady = false;    // scene data

    // Only creates the routine; the caller starts it on its own component.
    Routine StartDelayedCue();
    // Per-frame message: plays a pending cue once ready.
    void SoundTriggerUpdate();
    // Plays the cue now (silent while the board's sound is off).
    void PlayTriggerNow();

private:
    Routine DelayedCueRoutine();
};

}  // namespace sb
