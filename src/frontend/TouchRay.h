#pragma once
// The ray of the scene's touch components: from the engine's current camera (Camera::Current,
// the camera drawn on top) through a screen point in pixels, without a length limit, reporting
// the first collider hit. With no enabled camera nothing is hit.
#include "platform/core/Vector2.h"

namespace sb {

class Component;
struct RaycastHit;

class TouchRay {
public:
    static bool Cast(Component& from, Vector2 screenPoint, RaycastHit& hit);
};

}  // namespace sb
