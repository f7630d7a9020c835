#pragma once
// Base of the collision shapes. A collider belongs to the nearest rigid body on its object or an
// ancestor (the body's compound shape), else it is static. It is in the physics world while it
// is enabled on an active object; prefab templates never are. Shapes follow the transform's world
// scale (absolute values; a negative scale mirrors the centre).
//
// Contact messages go to the components of the object that carries the collider.
#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Vector3.h"

class btCollisionObject;
class btCollisionShape;

namespace sb {

class PhysicsWorld;
class Rigidbody;

class Collider : public Behaviour {
public:
    Collider() = default;
    // Copies carry the inspector values only; the copy enters the world when it is enabled.
    Collider(const Collider& o);
    ~Collider() override;

    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    // Centre of the shape in the object's local space (scaled with the transform).
    Vector3 center() const { return center_; }
    void setCenter(const Vector3& c);

    // The body this collider is part of, or null for a static collider (or one not in the world).
    Rigidbody* attachedRigidbody() const { return body_; }
    bool inWorld() const { return world_ != nullptr; }

    // Bindings of the engine messages.
    void OnEnableInternal();
    void OnDisableInternal();

protected:
    // A new shape for the given absolute world scale, centred at the origin. The margin of the
    // shape is part of its size.
    virtual std::unique_ptr<btCollisionShape> CreateShape(const Vector3& absScale) const = 0;
    // Called by the subclasses' setters when the shape's size changes.
    void ShapeChanged();
    // A half extent or radius as a shape takes it: at least 1e-4 and at most 1e6 units (a
    // non-number counts as the least), so an object scaled without bound (a prop grown every
    // frame) keeps a finite shape that Bullet can sort.
    static float BoundedExtent(float extent);
    static constexpr float kMinExtent = 1e-4f;
    static constexpr float kMaxExtent = 1e6f;

private:
    friend class PhysicsWorld;

    bool isTrigger_ = false;
    Vector3 center_;

    // --- runtime state, owned by the physics world while the collider is in it ---
    PhysicsWorld* world_ = nullptr;
    Rigidbody* body_ = nullptr;            // owner body (compound child or attached trigger)
    btCollisionShape* shape_ = nullptr;    // owned by the world
    btCollisionObject* object_ = nullptr;  // own object (static or trigger); null in a compound
    int childIndex_ = -1;                  // index in the body's compound shape
    size_t listIndex_ = 0;                 // position in the world's collider list
    uint64_t id_ = 0;                      // registration order: the order of contact pairs
    uint64_t seenVersion_ = ~0ull;         // transform chain version of the last pose sync
    const void* seenParent_ = nullptr;     // parent transform at the last owner lookup
    Vector3 shapeScale_;                   // absolute scale the shape was built for
    int pairCount_ = 0;                    // contact pairs this collider is in
    bool sweepValid_ = false;              // sweepFrom holds the last step's end pose
    uint64_t sweptVersion_ = ~0ull;        // transform chain version at sweepFrom
    float sweepFrom_[7] = {};              // position and rotation (x, y, z, w)
    float boundRadius_ = 0;                // the shape lies within this of its centre (units)
    float fatCentre_[3] = {};              // a moving trigger's broadphase box: centre and
    float fatHalf_ = -1;                   // half size (-1: none yet; see UpdateBroadphaseBox)
};

}  // namespace sb
