/*
 * Runs the ten-prop spawner as one coroutine handed back by the start message. The draw is stored
 * in groupKind before the marker wait and turned into a prefab by PrefabOf after it; PropPlacement
 * does the placing, scaling and turning. The placedProp handle links the steps: it first holds the
 * marker copy and is then overwritten by the prop.
 */
#include "world/PropGroupSpawnerB.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "world/PropPlacement.h"

namespace sb {

Routine PropGroupSpawnerB::StartPropGroup() {
    return PropGroupRoutine();
}

const Transform* PropGroupSpawnerB::PrefabOf(int kind) const {
    // The array order ties a draw to its field: draw 1 reads index 0 and draw 10 reads index 9, so
    // the order and kPropCount must stay in step.
    const Handle<Transform>* prefabs[kPropCount] = {
        &groupPrefab1, &groupPrefab2, &groupPrefab3, &groupPrefab4, &groupPrefab5,
        &groupPrefab6, &groupPrefab7, &groupPrefab8, &groupPrefab9, &groupPrefab10};
    return kind >= 1 && kind <= kPropCount ? prefabs[kind - 1]->get() : nullptr;
}

Routine PropGroupSpawnerB::PropGroupRoutine() {
    // The upper bound is exclusive, so the + 1 is what makes draw 10 possible.
    groupKind = random().Range(0, kPropCount + 1);
    // An empty marker is skipped; the spawner still waits, places and removes itself.
    placedProp = PropPlacement::ShowMarker(scene(), markerPrefab.get(), transform());
    randomYaw = true;
    co_await WaitForSeconds(kMarkerWait);
    const Transform* prefab = PrefabOf(groupKind);
    if (prefab) randomYaw = true;
    // Without a prop the draws act on the marker copy, which goes with the spawner this frame.
    PropPlacement::PlaceAndOrient(scene(), random(), prefab, transform(), placedProp, randomScale,
                                  randomYaw);
    scene().Destroy(&gameObject());
}

SB_REGISTER_COMPONENT(PropGroupSpawnerB) {
    using S = PropGroupSpawnerB;
    t.Field("groupPrefab1", &S::groupPrefab1);
    t.Field("groupPrefab2", &S::groupPrefab2);
    t.Field("groupPrefab3", &S::groupPrefab3);
    t.Field("groupPrefab4", &S::groupPrefab4);
    t.Field("groupPrefab5", &S::groupPrefab5);
    t.Field("groupPrefab6", &S::groupPrefab6);
    t.Field("groupPrefab7", &S::groupPrefab7);
    t.Field("groupPrefab8", &S::groupPrefab8);
    t.Field("groupPrefab9", &S::groupPrefab9);
    t.Field("groupPrefab10", &S::groupPrefab10);
    t.Field("placedProp", &S::placedProp);
    t.Field("markerPrefab", &S::markerPrefab);
    t.Field("groupKind", &S::groupKind);
    t.Field("randomYaw", &S::randomYaw);
    t.Field("randomScale", &S::randomScale);
    t.Start(&S::StartPropGroup);
}

}  // namespace sb
