/*
 * Pushes a debris piece once, then leaves its movement to the physics body while two timers run:
 * the repeating Tick, and the start routine's wait, which ends by destroying the object. Each Tick
 * reads the body's velocity afresh into flightDirection and turns the transform toward it.
 */
#include "world/VelocityAlignedDebris.h"

#include "platform/core/GameObject.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Rigidbody.h"
#include "shared/Identifiers.h"

namespace sb {

Routine VelocityAlignedDebris::DebrisStart() {
    return DebrisStartRoutine();
}

Routine VelocityAlignedDebris::DebrisStartRoutine() {
    if (auto* body = gameObject().GetComponent<Rigidbody>()) {
        // The push has no sideways part: y is 0.8 * 0.00018 = 0.000144, and only the forward part
        // varies between pieces.
        body->AddRelativeForce(Vector3(0.0f, 0.8f, random().Range(0.3f, 0.4f)) * kPushScale);
    }
    InvokeRepeating(ids::Tick, 0.0f, kTickInterval);
    co_await WaitForSeconds(kLifetime);
    scene().Destroy(&gameObject());
}

void VelocityAlignedDebris::Tick() {
    Transform& t = transform();
    if (t.position().y < kFloorHeight) scene().Destroy(&gameObject());
    const auto* body = gameObject().GetComponent<Rigidbody>();
    flightDirection = body ? body->velocity() : Vector3::zero();
    if (flightDirection.sqrMagnitude() > 1.0f) flightDirection = flightDirection.normalized();
    // A piece at rest or without a body gives no direction to look along, so it keeps its
    // rotation.
    if (flightDirection == Vector3::zero()) return;
    // The factor is a share of the remaining angle: a turnRate of 5 over 0.02 s covers a tenth of
    // it, so the turn eases out.
    t.setRotation(Quaternion::Slerp(t.rotation(), Quaternion::LookRotation(flightDirection),
                                    time().deltaTime() * turnRate));
}

SB_REGISTER_COMPONENT(VelocityAlignedDebris) {
    using D = VelocityAlignedDebris;
    t.Field("flightDirection", &D::flightDirection);
    t.Field("turnRate", &D::turnRate);
    t.Start(&D::DebrisStart);
    t.Method(std::string(ids::Tick), &D::Tick);
}

}  // namespace sb
