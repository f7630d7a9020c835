/*
 * Casts a ray from the current camera of the caller's scene through a screen point, using the
 * caller's physics world.
 */
#include "frontend/TouchRay.h"

#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/core/Mathf.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"

namespace sb {

bool TouchRay::Cast(Component& from, Vector2 screenPoint, RaycastHit& hit) {
    const Camera* camera = Camera::Current(from.scene());
    // Returns with hit untouched, so callers must test the result before reading it.
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    return from.physics().Raycast(ray.origin, ray.direction, Mathf::Infinity, hit);
}

}  // namespace sb
