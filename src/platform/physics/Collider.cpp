/*
 * Keeps a collider's presence in the physics world in step with its enabled state and its
 * properties. Enabling adds it, disabling or destroying removes it, and setters rebuild it only
 * while world_ is set.
 */
#include "platform/physics/Collider.h"

#include <btBulletCollisionCommon.h>

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace sb {

// The runtime fields keep their initialisers, so the copy holds none of the pointers the world set
// on the original.
Collider::Collider(const Collider& o)
    : Behaviour(o), isTrigger_(o.isTrigger_), center_(o.center_) {}

Collider::~Collider() {
    // Engine teardown removes objects without messages: leave the world quietly.
    if (world_) world_->RemoveCollider(*this, false);
}

void Collider::setIsTrigger(bool on) {
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    if (world_) world_->RebuildCollider(*this);
}

void Collider::setCenter(const Vector3& c) {
    center_ = c;
    if (world_) world_->RebuildCollider(*this);
}

void Collider::ShapeChanged() {
    if (world_) world_->RebuildCollider(*this);
}

void Collider::OnEnableInternal() {
    // An object without a scene, such as a prefab template, stays out of the world.
    if (!gameObject().scene()) return;
    physics().AddCollider(*this);
}

void Collider::OnDisableInternal() {
    if (world_) world_->RemoveCollider(*this, true);
}

SB_REGISTER_COMPONENT(Collider) {
    t.Property("isTrigger", &Collider::isTrigger, &Collider::setIsTrigger);
    t.Property("center", &Collider::center, &Collider::setCenter);
    t.OnEnable(&Collider::OnEnableInternal);
    t.OnDisable(&Collider::OnDisableInternal);
    t.OnDestroy(&Collider::OnDisableInternal);
}

float Collider::BoundedExtent(float extent) {
    // Written as a negated comparison so that NaN, which fails every comparison, also ends up at
    // the minimum.
    if (!(extent >= kMinExtent)) return kMinExtent;
    return extent > kMaxExtent ? kMaxExtent : extent;
}

}  // namespace sb
