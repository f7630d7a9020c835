/*
 * Fills one straight in a single pass: a group draw places at most one content object, which may
 * then be scaled, raised and mirrored, and a trail starter and scatter objects follow. lastPlaced
 * links the steps: each acts on it or replaces it, so their order decides which object a mirror
 * hits. The scatter objects come from a coroutine that spreads over several frames.
 */
#include "world/RoadTileSpawnerA.h"

#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

void RoadTileSpawnerA::TileSpawnStart() {
    if (!StartTile()) return;
    switch (DrawTwoGroups()) {
        case TwoGroupDraw::Special: {
            // The comparison is strict: at exactly 3000 only variant 1 can come, beyond it 1 or 2.
            variant = Distance() > kSecondVariantDistance ? random().Range(1, 3) : 1;
            Transform* prefab = variant == 1 ? specialPrefab1.get() : specialPrefab2.get();
            // Assigned only on success, so a missing prefab does not clear an object that
            // lastPlaced already holds.
            if (Transform* placed = PlaceSpecialVariant(prefab, kCarrierLift)) lastPlaced = placed;
            break;
        }
        case TwoGroupDraw::Narrow:
            if (Transform* placed = PlaceNarrowVariant()) {
                mirrorFour = true;
                lastPlaced = placed;
            }
            break;
        case TwoGroupDraw::Plain:
        case TwoGroupDraw::Empty:
            break;
    }
    // Scale, height and mirror need an object: this start's content or one from scene data.
    if (Transform* last = lastPlaced.get()) {
        if (randomScale) {
            const float s = random().Range(0.9f, 1.1f);
            last->setLocalScale({s, s, s});
        }
        if (randomHeight)
            last->Translate(Vector3(0.0f, random().Range(-1.0f, 1.0f), 0.0f), Space::World);
        // Comes after the random scale and sets the scale outright: 1.05 followed by choice 2 ends
        // as (1, 1, -1). Only choice 0 keeps the 1.05.
        if (mirrorFour) DrawFourWayMirror(*last, 0);
    }
    if (Transform* trail = PlaceTrailIfRoom(kTrailHeight)) lastPlaced = trail;
    StartScatter();
}

void RoadTileSpawnerA::StartScatter() {
    StartCoroutine(ScatterRoutine());
}

Routine RoadTileSpawnerA::ScatterRoutine() {
    // A second, independent mirror draw, on whatever was placed last (the trail starter too).
    if (mirrorFour) {
        if (Transform* last = lastPlaced.get()) DrawFourWayMirror(*last, 0);
    }
    if (scatterPrefab) {
        for (int i = 0; i < 2; ++i) {
            // Two frames pass after each object, so the two are not instantiated in the same
            // frame.
            lastPlaced = PlaceScattered(8.0f, 17.0f, 9.0f);
            co_await NextFrame();
            co_await NextFrame();
        }
    }
    if (Transform* last = PlaceHighDetailScatter()) {
        lastPlaced = last;
        co_await NextFrame();
    }
}

SB_REGISTER_COMPONENT(RoadTileSpawnerA) {
    using A = RoadTileSpawnerA;
    t.Base<RoadTileSpawner>();
    t.Field("lastPlaced", &A::lastPlaced);
    t.Field("randomScale", &A::randomScale);
    t.Field("randomHeight", &A::randomHeight);
    t.Start(&A::TileSpawnStart);
    t.Method("StartScatter", &A::StartScatter);
}

}  // namespace sb
