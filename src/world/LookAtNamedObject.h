#pragma once
// Keeps its object's forward axis turned toward MainCameraObject (world up); while the camera is
// missing the rotation is left alone.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class LookAtNamedObject : public Behaviour {
public:
    Handle<Transform> lookTarget;  // MainCameraObject's, found at start

    // Per-frame message.
    void FaceTargetUpdate();
    // Start message.
    void FindLookTarget();
};

}  // namespace sb
