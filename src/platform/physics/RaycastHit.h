#pragma once
// What a ray cast of the physics world hit.
#include "platform/core/Vector3.h"

namespace sb {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
    Vector3 point;          // world space
    Vector3 normal;         // surface normal at the point (unit)
    float distance = 0.0f;  // from the ray's origin, in units
    Collider* collider = nullptr;
    // The body's transform when the collider belongs to a rigid body, else the collider's.
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;
};

}  // namespace sb
