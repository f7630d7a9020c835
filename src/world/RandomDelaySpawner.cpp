/*
 * Runs the delayed spawner as one coroutine handed back by the start message: draw, short random
 * wait, marker, fixed wait, prop, removal. The draw is kept in propKind across both waits, and
 * PrefabOf maps it to a prefab only when the prop is due. The placedProp handle passes from the
 * marker copy to the prop, and the yaw step acts on whichever it holds last.
 */
#include "world/RandomDelaySpawner.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "world/PropPlacement.h"

namespace sb {

Routine RandomDelaySpawner::StartDelayedProp() {
    return DelayedPropRoutine();
}

const Transform* RandomDelaySpawner::PrefabOf(int kind) const {
    const Handle<Transform>* byDraw[] = {&propPrefab1,  &propPrefab2,  &propPrefab3,  &propPrefab4,
                                         &propPrefab5,  &propPrefab6,  &propPrefab7,  &propPrefab8,
                                         &propPrefab9,  &propPrefab10, &propPrefab11, &propPrefab12,
                                         &propPrefab13, &propPrefab14};
    if (kind < 1 || kind > 19) return nullptr;
    // Draws 1..13 read index 0..12; 14..19 share index 13. Draw 13 gives propPrefab13, while 14
    // and 19 both give propPrefab14.
    return byDraw[kind < 14 ? kind - 1 : 13]->get();
}

Routine RandomDelaySpawner::DelayedPropRoutine() {
    // The upper bounds are exclusive. The draw comes before the first wait, so a change of
    // longRange after the start has no effect on it.
    propKind = random().Range(0, longRange ? 20 : 14);
    co_await WaitForSeconds(random().Range(0.0f, kMaxFirstWait));
    // An empty marker is skipped; the spawner still waits, places and removes itself.
    placedProp = PropPlacement::ShowMarker(scene(), markerPrefab.get(), transform());
    co_await WaitForSeconds(kMarkerWait);
    if (const Transform* prefab = PrefabOf(propKind)) {
        randomYaw = true;
        placedProp = PropPlacement::Place(scene(), prefab, transform());
    }
    Transform* placed = placedProp.get();
    if (randomYaw && placed) {
        // The integer range gives whole degrees from 0 to 359, so 360 does not repeat 0.
        PropPlacement::SetYawOnly(*placed, static_cast<float>(random().Range(0, 360)));
    }
    scene().Destroy(&gameObject());
}

SB_REGISTER_COMPONENT(RandomDelaySpawner) {
    using S = RandomDelaySpawner;
    t.Field("propPrefab1", &S::propPrefab1);
    t.Field("propPrefab12", &S::propPrefab12);
    t.Field("propPrefab2", &S::propPrefab2);
    t.Field("propPrefab3", &S::propPrefab3);
    t.Field("propPrefab4", &S::propPrefab4);
    t.Field("propPrefab5", &S::propPrefab5);
    t.Field("propPrefab6", &S::propPrefab6);
    t.Field("propPrefab7", &S::propPrefab7);
    t.Field("propPrefab13", &S::propPrefab13);
    t.Field("propPrefab14", &S::propPrefab14);
    t.Field("propPrefab8", &S::propPrefab8);
    t.Field("propPrefab9", &S::propPrefab9);
    t.Field("propPrefab10", &S::propPrefab10);
    t.Field("propPrefab11", &S::propPrefab11);
    t.Field("placedProp", &S::placedProp);
    t.Field("markerPrefab", &S::markerPrefab);
    t.Field("propKind", &S::propKind);
    t.Field("randomYaw", &S::randomYaw);
    t.Field("longRange", &S::longRange);
    t.Start(&S::StartDelayedProp);
}

}  // namespace sb
