/*
 * Removes the object and its parent when one of two independent waits ends: the lifetime begun by
 * the start message, or the pass timeout begun by name. Both routines end in DespawnWithParent,
 * but only the timeout looks at the flags that MarkPassed sets.
 */
#include "world/TimedDespawn.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

void TimedDespawn::DespawnWithParent() {
    if (Transform* parent = transform().parent()) scene().Destroy(&parent->gameObject());
    scene().Destroy(&gameObject());
}

Routine TimedDespawn::StartPassTimeout() {
    return PassTimeoutRoutine();
}

void TimedDespawn::MarkPassed() {
    // Testing the flag before setting it lets the first pass set only `passed`; in the other order
    // one pass would count as two.
    if (passed) passedTwice = true;
    passed = true;
}

Routine TimedDespawn::StartLifetime() {
    return LifetimeRoutine();
}

Routine TimedDespawn::LifetimeRoutine() {
    co_await WaitForSeconds(static_cast<float>(lifetime));
    DespawnWithParent();
}

Routine TimedDespawn::PassTimeoutRoutine() {
    co_await WaitForSeconds(kPassTimeout);
    // The flags are read after the wait, so a second pass during the 6 s still prevents this
    // removal.
    if (passed && !passedTwice) DespawnWithParent();
}

SB_REGISTER_COMPONENT(TimedDespawn) {
    t.Field("lifetime", &TimedDespawn::lifetime);
    t.Field("passed", &TimedDespawn::passed);
    t.Field("passedTwice", &TimedDespawn::passedTwice);
    t.Start(&TimedDespawn::StartLifetime);
    t.Method("MarkPassed", &TimedDespawn::MarkPassed);
    t.Method("StartPassTimeout", &TimedDespawn::StartPassTimeout);
}

}  // namespace sb
