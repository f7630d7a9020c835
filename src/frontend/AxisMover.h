#pragma once
// Moves its object along its local x by kUnitsPerFrame x the input axis InputAxisName, every
// frame (a fixed amount per frame at 60 frames per second).
#include "platform/core/Behaviour.h"

namespace sb {

class AxisMover : public Behaviour {
public:
    static constexpr float kUnitsPerFrame = 0.03f;  // at full axis

    // Per-frame message.
    void AxisMoveUpdate();
};

}  // namespace sb
