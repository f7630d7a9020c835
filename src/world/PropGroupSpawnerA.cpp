/*
 * Shows a marker, waits, then puts one of three prop groups in place and removes its own object.
 * The whole sequence is one routine that the start message returns to the platform.
 */
#include "world/PropGroupSpawnerA.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "world/PropPlacement.h"

namespace sb {

Routine PropGroupSpawnerA::StartPropGroup() {
    return PropGroupRoutine();
}

Routine PropGroupSpawnerA::PropGroupRoutine() {
    // The upper bound is exclusive, so this draws 1, 2 or 3. The kind is fixed before the wait,
    // but its prefab handle is read only after it.
    groupKind = random().Range(1, 4);
    // An empty marker is skipped; the spawner still waits, places and removes itself.
    placedProp = PropPlacement::ShowMarker(scene(), markerPrefab.get(), transform());
    co_await WaitForSeconds(kMarkerWait);
    const Handle<Transform>* prefabs[] = {&groupPrefab1, &groupPrefab2, &groupPrefab3};
    const Transform* prefab =
        groupKind >= 1 && groupKind <= 3 ? prefabs[groupKind - 1]->get() : nullptr;
    PropPlacement::PlaceAndOrient(scene(), random(), prefab, transform(), placedProp, randomScale,
                                  randomYaw);
    // Comes last because the placement still reads this object's transform.
    scene().Destroy(&gameObject());
}

SB_REGISTER_COMPONENT(PropGroupSpawnerA) {
    using S = PropGroupSpawnerA;
    t.Field("groupPrefab1", &S::groupPrefab1);
    t.Field("groupPrefab2", &S::groupPrefab2);
    t.Field("groupPrefab3", &S::groupPrefab3);
    t.Field("placedProp", &S::placedProp);
    t.Field("markerPrefab", &S::markerPrefab);
    t.Field("groupKind", &S::groupKind);
    t.Field("randomYaw", &S::randomYaw);
    t.Field("randomScale", &S::randomScale);
    t.Start(&S::StartPropGroup);
}

}  // namespace sb
