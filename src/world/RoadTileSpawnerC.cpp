/*
 * Fills one road tile in a single pass: a two-group draw picks the content, the chosen variant
 * sets the mirror flags, then the mirrors, the trail and the scatter objects follow in that order.
 * These steps share lastPlaced, which later placements overwrite, so anything that works on the
 * content has to run before them. The scatter is a coroutine and spreads its placements over
 * several frames.
 */
#include "world/RoadTileSpawnerC.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "world/RunDirector.h"

namespace sb {

void RoadTileSpawnerC::TileSpawnStart() {
    if (!StartTile()) return;
    RunDirector& d = *director;
    switch (DrawTwoGroups()) {
        case TwoGroupDraw::Plain:
            if (HitObjectRoom() && hitObjectPrefab) {
                // Uses up the director's request, so later tiles place no hit object until its
                // timer sets the flag again.
                d.hitObjectDue = false;
                lastPlaced = PlaceHitObject(hitObjectPrefab.get(), d.hitObjectLevel);
            }
            break;
        case TwoGroupDraw::Special: {
            // The upper bound is exclusive: the draw is 1..5, and 5 reads index 4, the last
            // prefab.
            variant = random().Range(1, 6);
            Transform* const prefabs[] = {specialPrefab1.get(), specialPrefab2.get(),
                                          specialPrefab3.get(), specialPrefab4.get(),
                                          specialPrefab5.get()};
            if (Transform* placed = PlaceSpecialVariant(prefabs[variant - 1], kCarrierLift)) {
                lastPlaced = placed;
                if (variant == 3 || variant == 5) mirrorTwo = true;
                if (variant == 4) mirrorFour = true;
            }
            break;
        }
        case TwoGroupDraw::Narrow:
            if (Transform* placed = PlaceNarrowVariant()) {
                mirrorTwo = true;
                lastPlaced = placed;
            }
            break;
        case TwoGroupDraw::Empty:
            break;
    }
    // C's draws start at 1: its mirrors always set a scale.
    if (Transform* last = lastPlaced.get()) {
        // Must come before the trail, which replaces lastPlaced; an empty handle skips both
        // mirrors.
        if (mirrorTwo) DrawTwoWayMirror(*last, 1);
        if (mirrorFour) DrawFourWayMirror(*last, 1);
    }
    if (Transform* trail = PlaceTrailIfRoom(kTrailHeight)) lastPlaced = trail;
    StartScatter();
}

void RoadTileSpawnerC::StartScatter() {
    StartCoroutine(ScatterRoutine());
}

Routine RoadTileSpawnerC::ScatterRoutine() {
    if (Transform* last = PlaceHighDetailScatter()) {
        lastPlaced = last;
        co_await NextFrame();
    }
    if (scatterPrefab) {
        for (int i = 0; i < 3; ++i) {
            lastPlaced = PlaceScattered(8.0f, 17.0f, 9.0f);
            // Two frames pass after each copy, so the three copies take six.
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
