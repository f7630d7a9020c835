#pragma once
// Turns its object about its local vertical axis by 3 degrees every frame (per frame, not per
// second: 180 degrees a second at 60 frames a second).
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class Spinner : public Behaviour {
public:
    static constexpr float kDegreesPerFrame = 3.0f;

    Handle<Transform> cachedTransform;  // own transform, set at start

    // Per-frame message.
    void SpinUpdate();
    // Start message.
    void InitSpinner();
};

}  // namespace sb
