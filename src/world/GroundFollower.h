#pragma once
// A ground plane that travels under the camera: each frame it takes the camera's x and z (its
// height stays what the scene gave it), faces yaw 90, and shifts its texture and two scroll
// vectors so that the pattern stays fixed in the world while the mesh moves. A motion-driven
// follower (the menus' moving ground) runs its scroll time and its GroundClip at a pace that
// follows the scene's motion factor. It writes its renderer's own material: the offset of
// TexturePropertyC and VectorPropertyA/B. Without MainCameraObject it skips the frame.
//
// Clock: game time (Time::time, deltaTime), seconds.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "world/MotionFactorSource.h"

namespace sb {

class GroundFollower : public Behaviour {
public:
    // After the per-frame code that moves the camera (the chase camera), so the ground sees
    // this frame's camera pose.
    static constexpr int kExecutionOrder = 1000;
    static constexpr float kUvPerUnit = 0.1335f;     // scroll vectors per world unit
    static constexpr float kOffsetPerUnit = 0.055f;  // texture offset per world unit
    static constexpr float kRestPace = 0.15f;        // scroll time and clip pace at rest
    static constexpr float kFullClipSpeed = 1.3f;    // clip speed in full motion

    Handle<Transform> uvSource;      // MainCameraObject, found at start: drives the vectors
    Handle<Transform> followTarget;  // MainCameraObject, found at start: followed in x and z
    Handle<MotionFactorSource> sceneMotion;  // on SceneMotionObject, only when motionDriven
    bool plainMode = false;                  // scene data: no texture offset, no time terms
    Vector2 uvOffset;                        // (z, x) of uvSource × kUvPerUnit, every frame
    bool motionDriven = false;               // scene data
    float motionTime = 0.0f;                 // scroll time of a motion-driven follower, seconds

    // Per-frame message.
    void GroundFollowUpdate();
    // Start message.
    void InitGroundFollower();
};

}  // namespace sb
