#include "world/RoadTileSpawnerC.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"
#include "world/RunDirector.h"

namespace sb {

void RoadTileSpawnerC::TileSpawnStart() {
    jitter = random().Range(-2, 2);
    if (!FindDirector()) return;
    RunDirector& d = *director;
    switch (DrawTwoGroups()) {
        case TwoGroupDraw::Plain:
            if (HitObjectRoom() && hitObjectPrefab) {
                d.hitObjectDue = false;
                lastPlaced = PlaceHitObject(hitObjectPrefab.get(), d.hitObjectLevel);
            }
            break;
        case TwoGroupDraw::Special: {
            variant = random().Range(1, 6);
            Rename(ids::SpecialNameTag);
            d.forceSpecial = false;
            Transform* const prefabs[] = {specialPrefab1.get(), specialPrefab2.get(),
                                          specialPrefab3.get(), specialPrefab4.get(),
                                          specialPrefab5.get()};
            // The carrier and the removal come only with a placed variant: never a hole.
            if (Transform* placed = Place(prefabs[variant - 1])) {
                lastPlaced = placed;
                if (variant == 3 || variant == 5) mirrorTwo = true;
                if (variant == 4) mirrorFour = true;
                CarrierRule(kCarrierLift);
                if (variant == 1) StartRemoveSelf();
            }
            break;
        }
        case TwoGroupDraw::Narrow: {
            variant = random().Range(1, 3);
            Rename(ids::ContentNameTag);
            Transform* prefab = variant == 1 ? narrowPrefab1.get() : narrowPrefab2.get();
            if (Transform* placed = Place(prefab)) {
                mirrorTwo = true;
                lastPlaced = placed;
            }
            break;
        }
        case TwoGroupDraw::Empty:
            break;
    }
    // C's draws start at 1: its mirrors always set a scale.
    if (Transform* last = lastPlaced.get()) {
        if (mirrorTwo) {
            mirrorChoice = random().Range(1, 3);
            TwoWayMirror(*last, mirrorChoice);
        }
        if (mirrorFour) {
            mirrorChoice = random().Range(1, 5);
            FourWayMirror(*last, mirrorChoice);
        }
    }
    if (TrailRoom()) {
        if (Transform* trail = PlaceTrail(kTrailHeight)) lastPlaced = trail;
    }
    StartScatter();
}

void RoadTileSpawnerC::StartScatter() {
    StartCoroutine(ScatterRoutine());
}

Routine RoadTileSpawnerC::ScatterRoutine() {
    const RunDirector* d = director.get();
    if (d && d->highDetailDevice && scatterPrefab) {
        for (int i = 0; i < 2; ++i)
            lastPlaced = PlaceScattered(9.0f, 15.0f, 10.0f);
        co_await NextFrame();
    }
    if (scatterPrefab) {
        for (int i = 0; i < 3; ++i) {
            lastPlaced = PlaceScattered(8.0f, 17.0f, 9.0f);
            co_await NextFrame();
            co_await NextFrame();
        }
    }
}

SB_REGISTER_COMPONENT(RoadTileSpawnerC) {
    using C = RoadTileSpawnerC;
    t.Base<RoadTileSpawner>();
    t.Field("lastPlaced", &C::lastPlaced);
    t.Field("specialPrefab3", &C::specialPrefab3);
    t.Field("specialPrefab4", &C::specialPrefab4);
    t.Field("specialPrefab5", &C::specialPrefab5);
    t.Field("hitObjectPrefab", &C::hitObjectPrefab);
    t.Field("mirrorTwo", &C::mirrorTwo);
    t.Start(&C::TileSpawnStart);
    t.Method("StartScatter", &C::StartScatter);
}

}  // namespace sb
