#pragma once
// A large backdrop ground that stays where the scene put it and keeps looking endless by
// shifting its texture with the camera's position and two scroll vectors with game time. It
// writes its renderer's own material: the offset of TexturePropertyC and VectorPropertyA/B
// (whatever the ground's shader makes of them). Without MainCameraObject it skips the frame.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace sb {

class GroundScroller : public Behaviour {
public:
    // After the per-frame code that moves the camera (the chase camera), so the ground sees
    // this frame's camera pose.
    static constexpr int kExecutionOrder = 1000;
    static constexpr float kOffsetPerUnit = 0.0182f;  // texture offset per world unit

    Handle<GameObject> cameraObject;  // MainCameraObject, found at start

    // Per-frame message.
    void GroundScrollUpdate();
    // Start message: finds the camera and switches the renderer on.
    void InitGroundScroller();
};

}  // namespace sb
