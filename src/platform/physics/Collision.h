#pragma once
// The argument of the collision enter/stay/exit messages, as seen by the receiving side. Valid for
// the duration of the message only (it points at live components; keep handles, not pointers).
#include <vector>

#include "platform/physics/ContactPoint.h"

namespace sb {

class GameObject;
class Rigidbody;
class Transform;

struct Collision {
    Collider* collider = nullptr;  // the other side's collider
    // The other side's rigid body's transform if it has a body, else its collider's transform.
    Transform* transform = nullptr;
    Rigidbody* rigidbody = nullptr;    // the other side's body, null for a static collider
    GameObject* gameObject = nullptr;  // the object that carries the other collider
    // Contact points of the step that raised the message (empty for an exit).
    std::vector<ContactPoint> contacts;
    // The other side's velocity minus the receiver's, both taken before the step (units/s).
    Vector3 relativeVelocity;
};

}  // namespace sb
