#pragma once
// A full-screen overlay (the ScreenTexture on the same object) that flashes, dims and reveals the
// screen. This holds the flash entry that the end of a run uses; the other entries and the
// per-frame fade come with the fader's own issue.
#include "platform/core/Behaviour.h"

namespace sb {

class ScreenFader : public Behaviour {
public:
    // Current fade mode; 0 idle, 1 the flash.
    int mode = 0;
    // Clock reading (game time, seconds) at which the current mode began.
    float startTime = 0.0f;

    // Overlay on, `startTime` = game time, mode 1 (the fader's update plays the flash).
    void FlashScreen();
};

}  // namespace sb
