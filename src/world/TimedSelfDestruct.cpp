/*
 * Ends a short-lived object in one of two ways: the routine begun at start removes the object
 * alone when its time is up, while a trigger or collision enter goes through RemoveWithParent and
 * takes the parent too.
 */
#include "world/TimedSelfDestruct.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collision.h"

namespace sb {

void TimedSelfDestruct::RemoveWithParent() {
    if (Transform* parent = transform().parent()) scene().Destroy(&parent->gameObject());
    scene().Destroy(&gameObject());
}

void TimedSelfDestruct::RemoveOnTrigger(Collider&) {
    RemoveWithParent();
}

void TimedSelfDestruct::RemoveOnCollision(const Collision&) {
    RemoveWithParent();
}

Routine TimedSelfDestruct::StartSelfDestruct() {
    return SelfDestructRoutine();
}

Routine TimedSelfDestruct::SelfDestructRoutine() {
    co_await WaitForSeconds(kLifetime);
    // Unlike a touch, the timeout leaves the parent in place.
    scene().Destroy(&gameObject());
}

SB_REGISTER_COMPONENT(TimedSelfDestruct) {
    using S = TimedSelfDestruct;
    t.TriggerEnter(&S::RemoveOnTrigger);
    t.CollisionEnter(&S::RemoveOnCollision);
    t.Start(&S::StartSelfDestruct);
}

}  // namespace sb
