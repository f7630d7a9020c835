/*
 * Carries the component's mass, gravity, freeze and velocity values over to a Bullet body that the
 * physics world manages. Enabling the component in a scene adds it to the world; disabling or
 * destroying it takes it out again. While body_ is set, velocity reads come from Bullet, otherwise
 * from the fields. The mass, gravity and freeze setters store their value and then go through
 * PushProperties, whereas a kinematic change has the world rebuild the body. Forces become an
 * immediate velocity change rather than being queued in Bullet.
 */
#include "platform/physics/Rigidbody.h"

#include <algorithm>

#include <btBulletDynamicsCommon.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace sb {

namespace {
constexpr float kMinMass = 1e-6f;  // Bullet treats mass 0 as static
btVector3 Bt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
Vector3 Sb(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
}  // namespace

// The velocities come through the getters because a source with a live body has its current values
// in Bullet, not in the fields. The world, body and shape pointers keep their defaults, so the
// copy starts outside the world.
Rigidbody::Rigidbody(const Rigidbody& o)
    : Component(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angularDrag_(o.angularDrag_),
      useGravity_(o.useGravity_),
      isKinematic_(o.isKinematic_),
      velocity_(o.velocity()),
      angularVelocity_(o.angularVelocity()) {
    std::copy(o.freeze_, o.freeze_ + 6, freeze_);
}

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this, false);
}

void Rigidbody::setMass(float m) {
    mass_ = std::max(kMinMass, m);
    PushProperties();
}

void Rigidbody::setUseGravity(bool on) {
    useGravity_ = on;
    PushProperties();
}

void Rigidbody::setIsKinematic(bool on) {
    if (isKinematic_ == on) return;
    isKinematic_ = on;
    if (world_) world_->RebuildBody(*this);
}

Vector3 Rigidbody::velocity() const {
    return body_ ? Sb(body_->getLinearVelocity()) : velocity_;
}

// For a kinematic body the value goes into the field only; its Bullet velocity is not touched.
void Rigidbody::setVelocity(const Vector3& v) {
    velocity_ = v;
    if (body_ && !isKinematic_) body_->setLinearVelocity(Bt(v));
}

Vector3 Rigidbody::angularVelocity() const {
    return body_ ? Sb(body_->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::setAngularVelocity(const Vector3& w) {
    angularVelocity_ = w;
    if (body_ && !isKinematic_) body_->setAngularVelocity(Bt(w));
}

void Rigidbody::SetFreeze(int axis, bool on) {
    freeze_[axis] = on;
    PushProperties();
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    if (isKinematic_) return;
    float dt = engine().time().fixedDeltaTime();
    Vector3 dv;
    // With mass 2, a step of 0.02 and 10 along x, Force adds 0.1 to the velocity, Acceleration
    // 0.2, Impulse 5 and VelocityChange 10.
    switch (mode) {
        case ForceMode::Force:
            dv = force * (dt / mass_);
            break;
        case ForceMode::Acceleration:
            dv = force * dt;
            break;
        case ForceMode::Impulse:
            dv = force / mass_;
            break;
        case ForceMode::VelocityChange:
            dv = force;
            break;
    }
    // Setting the velocity directly bypasses Bullet's linear factor, so the change along frozen
    // axes is cleared here.
    for (int i = 0; i < 3; ++i) {
        if (freeze_[i]) dv[i] = 0;
    }
    setVelocity(velocity() + dv);
}

void Rigidbody::AddRelativeForce(const Vector3& force, ForceMode mode) {
    AddForce(transform().rotation() * force, mode);
}

void Rigidbody::MovePosition(const Vector3& position) {
    transform().setPosition(position);
}

void Rigidbody::PushProperties() {
    // A body being taken out of the world (world_ already cleared) has nothing to update.
    if (!body_ || !world_) return;
    body_->setLinearFactor(btVector3(freeze_[0] ? 0 : 1, freeze_[1] ? 0 : 1, freeze_[2] ? 0 : 1));
    body_->setAngularFactor(btVector3(freeze_[3] ? 0 : 1, freeze_[4] ? 0 : 1, freeze_[5] ? 0 : 1));
    if (isKinematic_) return;
    btVector3 inertia(0, 0, 0);
    // Without solid children the inertia stays zero; Bullet stores a zero inverse for it, so
    // torques do not turn the body.
    if (!solids_.empty()) compound_->calculateLocalInertia(mass_, inertia);
    body_->setMassProps(mass_, inertia);
    body_->updateInertiaTensor();
    int flags = body_->getFlags();
    // Bullet's setGravity takes an acceleration and multiplies it by the body's mass, so it has to
    // follow setMassProps. The flag stops the Bullet world from overwriting this body's gravity
    // with its own when the body is added or the world's gravity changes.
    if (useGravity_) {
        body_->setFlags(flags & ~BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(Bt(world_->gravity()));
    } else {
        body_->setFlags(flags | BT_DISABLE_WORLD_GRAVITY);
        body_->setGravity(btVector3(0, 0, 0));
    }
}

void Rigidbody::OnEnableInternal() {
    if (!gameObject().scene()) return;
    physics().AddBody(*this);
}

void Rigidbody::OnDisableInternal() {
    if (world_) world_->RemoveBody(*this, true);
}

SB_REGISTER_COMPONENT(Rigidbody) {
    t.Property("mass", &Rigidbody::mass, &Rigidbody::setMass);
    t.Property("drag", &Rigidbody::drag, &Rigidbody::setDrag);
    t.Property("angularDrag", &Rigidbody::angularDrag, &Rigidbody::setAngularDrag);
    t.Property("useGravity", &Rigidbody::useGravity, &Rigidbody::setUseGravity);
    t.Property("isKinematic", &Rigidbody::isKinematic, &Rigidbody::setIsKinematic);
    t.Property("velocity", &Rigidbody::velocity, &Rigidbody::setVelocity);
    t.Property("angularVelocity", &Rigidbody::angularVelocity, &Rigidbody::setAngularVelocity);
    t.Property("freezePositionX", &Rigidbody::freezePositionX, &Rigidbody::setFreezePositionX);
    t.Property("freezePositionY", &Rigidbody::freezePositionY, &Rigidbody::setFreezePositionY);
    t.Property("freezePositionZ", &Rigidbody::freezePositionZ, &Rigidbody::setFreezePositionZ);
    t.Property("freezeRotationX", &Rigidbody::freezeRotationX, &Rigidbody::setFreezeRotationX);
    t.Property("freezeRotationY", &Rigidbody::freezeRotationY, &Rigidbody::setFreezeRotationY);
    t.Property("freezeRotationZ", &Rigidbody::freezeRotationZ, &Rigidbody::setFreezeRotationZ);
    t.OnEnable(&Rigidbody::OnEnableInternal);
    t.OnDisable(&Rigidbody::OnDisableInternal);
    t.OnDestroy(&Rigidbody::OnDisableInternal);
}

}  // namespace sb
