#pragma once
// Keeps its object turned toward a point 35 units below the camera object (so a roadside board
// leans back toward a camera that rides above the road), and removes its whole object once the
// camera object is gone.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class CameraBillboard : public Behaviour {
public:
    static constexpr float kDropBelowCamera = 35.0f;  // world units

    Handle<Transform> cameraTransform;  // MainCameraObject's, set at start
    Handle<Transform> ownTransform;     // set at start

    // Per-frame message.
    void BillboardUpdate();
    // Start message.
    void InitBillboard();
};

}  // namespace sb
