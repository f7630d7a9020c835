#pragma once
// One point of contact between two colliders, in world space, as seen by the receiving side.
#include "platform/physics/Collider.h"

namespace sb {

struct ContactPoint {
    Vector3 point;                     // midway between the two surfaces
    Vector3 normal;                    // unit, pointing from the other collider toward this one
    float separation = 0.0f;           // negative while the shapes penetrate
    Collider* thisCollider = nullptr;  // the receiver's collider
    Collider* otherCollider = nullptr;
};

}  // namespace sb
