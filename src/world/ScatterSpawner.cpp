/*
 * Draws random offsets for up to two roadside props, hands each to PropPlacement and then ends.
 * The start message runs the one coroutine; a missing prefab only skips its own placement, leaving
 * `placedProp` as it was. Side mode suspends between its copies and returns early, while the other
 * branch never suspends.
 */
#include "world/ScatterSpawner.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "world/PropPlacement.h"

namespace sb {

Routine ScatterSpawner::StartScatterProps() {
    return ScatterPropsRoutine();
}

Routine ScatterSpawner::ScatterPropsRoutine() {
    if (sideMode) {
        if (const Transform* prefab = sidePrefabA.get()) {
            // Drawn in a statement of its own, so it comes before the along draw; as two arguments
            // of one call their order would be unspecified.
            const float side = random().Range(9.0f, 40.0f);
            placedProp = PropPlacement::PlaceShifted(scene(), prefab, transform(), side,
                                                     random().Range(-16.0f, 18.0f));
            // The wait belongs to the first copy: without `sidePrefabA` the second is placed in
            // the starting frame.
            co_await WaitForSeconds(kSideWait);
            co_await NextFrame();
        }
        if (const Transform* prefab = sidePrefabB.get()) {
            const float side = random().Range(12.0f, 30.0f);
            placedProp = PropPlacement::PlaceShifted(scene(), prefab, transform(), side,
                                                     -random().Range(-16.0f, 18.0f));
            co_await WaitForSeconds(kSideWait);
        }
        co_return;
    }
    // The upper bound is exclusive. 0 and 3 to 8 choose nothing, so seven draws in nine place no
    // choice prop.
    const int draw = random().Range(0, 9);
    const Transform* choice = draw == 1   ? choicePrefab1.get()
                              : draw == 2 ? choicePrefab2.get()
                                          : nullptr;
    if (choice) placedProp = PropPlacement::Place(scene(), choice, transform());
    if (Transform* placed = placedProp.get()) PropPlacement::Shift(*placed, kChoiceSide, 0.0f);
    if (const Transform* prefab = sidePrefabB.get()) {
        const float side = random().Range(12.0f, 30.0f);
        placedProp = PropPlacement::PlaceShifted(scene(), prefab, transform(), side,
                                                 -random().Range(-13.0f, 13.0f));
    }
}

SB_REGISTER_COMPONENT(ScatterSpawner) {
    using S = ScatterSpawner;
    t.Field("placedProp", &S::placedProp);
    t.Field("choicePrefab1", &S::choicePrefab1);
    t.Field("choicePrefab2", &S::choicePrefab2);
    t.Field("sidePrefabA", &S::sidePrefabA);
    t.Field("sidePrefabB", &S::sidePrefabB);
    t.Field("sideMode", &S::sideMode);
    t.Start(&S::StartScatterProps);
}

}  // namespace sb
