/*
 * Filters trigger contacts down to tagged walkers, decides which walker holds the marker, and then
 * steps the holder, which need not be the one that made the contact. Enter and stay share one
 * handler, so the hold is renewed for as long as the served walker stays inside.
 */
#include "world/WalkerRelayMarker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "shared/Identifiers.h"
#include "world/PickupTrailWalker.h"

namespace sb {

void WalkerRelayMarker::RelayContact(Collider& other) {
    if (!other.CompareTag(ids::WalkerTag)) return;
    GameObject& object = other.gameObject();
    PickupTrailWalker* newcomer = object.GetComponent<PickupTrailWalker>();
    if (!newcomer) {
        // Stay contacts repeat, so the flag limits the warning to one per marker.
        if (!warnedMissingWalker_) {
            log().Warning("{}: {} carries no PickupTrailWalker; the marker ignores it",
                          gameObject().path(), object.path());
            warnedMissingWalker_ = true;
        }
        return;
    }
    const float now = time().time();
    Transform* served = lastWalkerTransform.get();
    Transform* arriving = &object.transform();
    // With a last contact at 10.0, another walker is turned away at 10.4 but takes over at 10.6; a
    // refused contact leaves the time unchanged.
    if (!served || arriving == served || lastContactTime + kHoldTime < now) {
        lastWalkerTransform = arriving;
        lastContactTime = now;
    } else {
        newcomer->WalkerFinish();
    }
    Transform* walkerTransform = lastWalkerTransform.get();
    PickupTrailWalker* walker =
        walkerTransform ? walkerTransform->gameObject().GetComponent<PickupTrailWalker>() : nullptr;
    currentWalker = walker;
    // The latch goes up before the step, and a walker whose latch is already up is not stepped
    // again.
    if (walker && !walker->stepLatch) {
        walker->stepLatch = true;
        walker->WalkerStep();
    }
}

SB_REGISTER_COMPONENT(WalkerRelayMarker) {
    using M = WalkerRelayMarker;
    t.Field("currentWalker", &M::currentWalker);
    t.Field("lastWalkerTransform", &M::lastWalkerTransform);
    t.Field("lastContactTime", &M::lastContactTime);
    t.TriggerEnter(&M::RelayContact);
    t.TriggerStay(&M::RelayContact);
}

}  // namespace sb
