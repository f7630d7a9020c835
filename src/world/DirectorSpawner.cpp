/*
 * A single routine waits, finds the director, takes its permission flag and then makes up to two
 * independent placements through PlaceAt. The flag lives on RunDirector and is shared between
 * spawners. No wait lies between reading and clearing it, so two routines cannot both take the
 * same permission.
 */
#include "world/DirectorSpawner.h"

#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"
#include "world/RunDirector.h"

namespace sb {

Routine DirectorSpawner::StartDirectorProp() {
    return DirectorPropRoutine();
}

void DirectorSpawner::PlaceAt(const Handle<Transform>& point) {
    const GameObject* prefab = propPrefab.get();
    const Transform* at = point.get();
    // An unset prefab or point drops the placement without a message, although the permission is
    // already spent.
    if (prefab && at) scene().Instantiate(*prefab, at->position(), at->rotation());
}

Routine DirectorSpawner::DirectorPropRoutine() {
    co_await WaitForSeconds(kCheckDelay);
    directorObject = scene().Find(ids::DirectorObject);
    auto* director = directorObject ? directorObject->GetComponent<RunDirector>() : nullptr;
    if (!director) {
        log().Warning("{}: no {} with a RunDirector; no prop placed", gameObject().path(),
                      ids::DirectorObject);
        co_return;
    }
    if (!director->propSpawnDue) co_return;
    director->propSpawnDue = false;
    const Handle<Transform>* mainPoints[] = {&mainPoint1, &mainPoint2, &mainPoint3};
    const int main = random().Range(0, 4);
    // Each main point has a chance of one in four, and main - 1 maps draws 1..3 to slots 0..2.
    if (main >= 1 && main <= 3) PlaceAt(*mainPoints[main - 1]);
    // Only a 4 out of 0..4 passes, and the inner draw then picks each extra point one time in
    // three, so each gets a prop once in 15 runs on average.
    if (random().Range(0, 5) > 3) {
        const int extra = random().Range(0, 3);
        if (extra == 1) PlaceAt(extraPoint1);
        if (extra == 2) PlaceAt(extraPoint2);
    }
}

SB_REGISTER_COMPONENT(DirectorSpawner) {
    using S = DirectorSpawner;
    t.Field("directorObject", &S::directorObject);
    t.Field("propPrefab", &S::propPrefab);
    t.Field("mainPoint1", &S::mainPoint1);
    t.Field("mainPoint2", &S::mainPoint2);
    t.Field("mainPoint3", &S::mainPoint3);
    t.Field("extraPoint1", &S::extraPoint1);
    t.Field("extraPoint2", &S::extraPoint2);
    t.Start(&S::StartDirectorProp);
}

}  // namespace sb
