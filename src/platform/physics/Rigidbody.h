#pragma once
// A rigid body: the colliders on its object and below it (down to the next body) form its
// compound shape. Dynamic bodies move under gravity, forces and contacts and write their pose back
// to the transform after every fixed step; kinematic bodies follow their transform. Before each
// step a body takes its transform's current world pose, so code that moves the transform (or an
// ancestor) teleports the body, which keeps its own velocity.
//
// Units: mass in kilograms, velocities in units/s and radians/s, drag per second.
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Vector3.h"
#include "platform/physics/ForceMode.h"

class btCompoundShape;
class btRigidBody;

namespace sb {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
public:
    Rigidbody() = default;
    // Copies carry the inspector values only.
    Rigidbody(const Rigidbody& o);
    ~Rigidbody() override;

    float mass() const { return mass_; }
    void setMass(float m);
    // Linear damping: the velocity is scaled by 1 / (1 + drag * dt) every fixed step.
    float drag() const { return drag_; }
    void setDrag(float d) { drag_ = d < 0 ? 0 : d; }
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d) { angularDrag_ = d < 0 ? 0 : d; }
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool on);
    bool isKinematic() const { return isKinematic_; }
    void setIsKinematic(bool on);

    Vector3 velocity() const;
    void setVelocity(const Vector3& v);
    Vector3 angularVelocity() const;
    void setAngularVelocity(const Vector3& w);

    // Frozen axes: world axes the body does not move along or turn about on its own (code that
    // moves the transform still moves it).
    bool freezePositionX() const { return freeze_[0]; }
    bool freezePositionY() const { return freeze_[1]; }
    bool freezePositionZ() const { return freeze_[2]; }
    bool freezeRotationX() const { return freeze_[3]; }
    bool freezeRotationY() const { return freeze_[4]; }
    bool freezeRotationZ() const { return freeze_[5]; }
    void setFreezePositionX(bool on) { SetFreeze(0, on); }
    void setFreezePositionY(bool on) { SetFreeze(1, on); }
    void setFreezePositionZ(bool on) { SetFreeze(2, on); }
    void setFreezeRotationX(bool on) { SetFreeze(3, on); }
    void setFreezeRotationY(bool on) { SetFreeze(4, on); }
    void setFreezeRotationZ(bool on) { SetFreeze(5, on); }

    // World-space force; takes effect at once on the velocity (see ForceMode).
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A force along the body's own axes.
    void AddRelativeForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // Moves the body (and its transform) to `position` now, keeping its velocity.
    void MovePosition(const Vector3& position);

    bool inWorld() const { return world_ != nullptr; }
    // The solid colliders of the compound shape, by child index (while in the world).
    const std::vector<Collider*>& solidColliders() const { return solids_; }

    // Bindings of the engine messages.
    void OnEnableInternal();
    void OnDisableInternal();

private:
    friend class PhysicsWorld;
    void SetFreeze(int axis, bool on);
    void PushProperties();

    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freeze_[6] = {};
    Vector3 velocity_;  // kept here while the body is out of the world
    Vector3 angularVelocity_;

    // --- runtime state, owned by the physics world while the body is in it ---
    PhysicsWorld* world_ = nullptr;
    btRigidBody* body_ = nullptr;
    btCompoundShape* compound_ = nullptr;
    bool inBullet_ = false;            // body_ is in the Bullet world (see PlaceBodyInBullet)
    std::vector<Collider*> solids_;    // compound children, by child index
    std::vector<Collider*> triggers_;  // trigger colliders riding on the body (own objects)
    size_t listIndex_ = 0;
    uint64_t seenVersion_ = ~0ull;  // transform chain version after the last pose sync
    float written_[7] = {};         // pose last written to / read from the transform
    Vector3 preStepVelocity_;
};

}  // namespace sb
