/*
 * Runs one coroutine at start that branches on sideMode. The side branch waits after each copy,
 * while the normal branch never suspends. Both write placedProp, and the normal branch also reads
 * it back to shift the choice prop before the side copies replace it.
 */
#include "world/RoadsideSpawner.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "world/PropPlacement.h"

namespace sb {

Routine RoadsideSpawner::StartRoadsideProps() {
    return RoadsidePropsRoutine();
}

Routine RoadsideSpawner::RoadsidePropsRoutine() {
    if (sideMode) {
        if (!sidePrefab) co_return;
        for (int copy = 0; copy < 2; ++copy) {
            const float side = random().Range(12.0f, 30.0f);
            // The minus sign flips the drawn range: -16..18 becomes -18..16 along.
            placedProp = PropPlacement::PlaceShifted(scene(), sidePrefab.get(), transform(), side,
                                                     -random().Range(-16.0f, 18.0f));
            co_await WaitForSeconds(kSideWait);
        }
        co_return;
    }
    if (random().Range(1, 4) == 2 && choicePrefab) {
        placedProp = PropPlacement::Place(scene(), choicePrefab.get(), transform());
    }
    // Draws 1 and 3 leave placedProp as it was, so an empty handle skips the shift.
    if (Transform* placed = placedProp.get()) PropPlacement::Shift(*placed, kChoiceSide, 0.0f);
    if (!sidePrefab) co_return;
    for (int copy = 0; copy < 2; ++copy) {
        const float side = random().Range(12.0f, 30.0f);
        placedProp = PropPlacement::PlaceShifted(scene(), sidePrefab.get(), transform(), side,
                                                 -random().Range(-13.0f, 13.0f));
    }
}

SB_REGISTER_COMPONENT(RoadsideSpawner) {
    using S = RoadsideSpawner;
    t.Field("placedProp", &S::placedProp);
    t.Field("choicePrefab", &S::choicePrefab);
    t.Field("sidePrefab", &S::sidePrefab);
    t.Field("sideMode", &S::sideMode);
    t.Start(&S::StartRoadsideProps);
}

}  // namespace sb
