#pragma once
// One finger on the screen as the game reads it through Input::GetTouch.
#include "platform/core/Vector2.h"

namespace sb {

// Began: first frame of the touch. Moved / Stationary: later frames, by whether the position
// changed during the frame. Ended: the finger lifted; reported for exactly one frame, then the
// touch is gone. Canceled: reserved for backends that lose a touch (none does yet).
enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

inline const char* TouchPhaseName(TouchPhase phase) {
    switch (phase) {
        case TouchPhase::Began:
            return "Began";
        case TouchPhase::Moved:
            return "Moved";
        case TouchPhase::Stationary:
            return "Stationary";
        case TouchPhase::Ended:
            return "Ended";
        case TouchPhase::Canceled:
            return "Canceled";
    }
    return "Began";
}

struct Touch {
    int fingerId = 0;
    Vector2 position;       // pixels, origin bottom left, y up
    Vector2 deltaPosition;  // pixels moved since the previous frame; zero in the Began frame
    float deltaTime = 0;    // real seconds since the previous frame; zero in the Began frame
    TouchPhase phase = TouchPhase::Began;
    int tapCount = 1;  // 2 and more for quick repeated taps at the same place
};

}  // namespace sb
