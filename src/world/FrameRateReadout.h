#pragma once
// Shows the averaged frame rate in its object's ScreenText: every `updateInterval` seconds of
// frame time (scaled deltaTime) the text becomes the mean of the per-frame rates over the
// interval, in frames per real second (time scale / deltaTime), formatted as FrameRateFormat.
// Frames with a frame time of 0 or less (a time scale of 0) are skipped: their rate is 0 / 0.
// Without a ScreenText it logs FrameRateNoTextMessage once and disables itself.
#include "platform/core/Behaviour.h"

namespace sb {

class FrameRateReadout : public Behaviour {
public:
    float updateInterval = 0.5f;  // seconds of frame time between readouts
    float accumulated = 0.0f;     // sum of the per-frame rates since the last readout
    int frameCount = 0;           // frames since the last readout
    float timeLeft = 0.0f;        // frame time left until the next readout

    // Per-frame message.
    void FrameRateUpdate();
    // Start message.
    void InitFrameRateReadout();
};

}  // namespace sb
