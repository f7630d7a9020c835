#pragma once
// One slot of the mixer: a clip being played and where it is. Owned by AudioMixer and only touched
// with its mutex held.
#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/audio/VoiceEvent.h"

namespace sb {

struct Voice {
    enum class State {
        Free,     // slot unused
        Playing,  // sounding (or muted / held at pitch 0 / globally paused)
        Ended,    // finished; waits for the main thread to report it and free the slot
    };

    State state = State::Free;
    int id = 0;
    // Kept until the main thread frees the slot, so a clip is never released on the audio thread.
    std::shared_ptr<const AudioClip> clip;
    double position = 0.0;  // in clip frames, [0, frameCount]
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    bool mute = false;
    VoiceStopReason reason = VoiceStopReason::None;
    // When it ended (mixer clock seconds, then a counter for ties): stops are reported in the order
    // they happened, whether the voices were mixed or advanced.
    double endTime = 0.0;
    uint64_t endOrder = 0;
};

}  // namespace sb
