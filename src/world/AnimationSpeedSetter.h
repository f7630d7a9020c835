#pragma once
// Slows its object's PreviewCrossFadeClip to a fifth of its speed at start (the parked vehicles
// beside the road idle slowly). Without the clip it does nothing.
#include "platform/core/Behaviour.h"

namespace sb {

class AnimationSpeedSetter : public Behaviour {
public:
    static constexpr float kSpeed = 0.2f;

    // Start message.
    void SetAnimationSpeed();
};

}  // namespace sb
