#pragma once
// The tile spawner of stretch A's straights, on a child of StretchAStraight: once, in its start
// message, a plain tile only counts; a special tile gets special variant 1 (variant 2 too beyond
// distance 3000) with a carrier raised 3, or a narrow variant, or nothing. What it placed may be
// scaled, raised and four-way mirrored; then a trail starter at height 3.8 when one is wanted,
// and ScatterRoutine places objects beside the road (the shared rules are RoadTileSpawner's).
// Special variant 1 removes this spawner's object 0.2 s later.
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "world/RoadTileSpawner.h"

namespace sb {

class RoadTileSpawnerA : public RoadTileSpawner {
public:
    Handle<Transform> lastPlaced;  // content, then the trail starter, then each scatter object
    bool randomScale = false;      // scene data: a uniform scale of 0.9..1.1
    bool randomHeight = false;     // scene data: a height offset of -1..1

    static constexpr float kRemoveSelfDelay = 0.2f;
    static constexpr float kCarrierLift = 3.0f;
    static constexpr float kTrailHeight = 3.8f;
    static constexpr float kSecondVariantDistance = 3000.0f;

    // Start message.
    void TileSpawnStart();
    void StartScatter();

protected:
    float RemoveSelfDelay() const override { return kRemoveSelfDelay; }

private:
    Routine ScatterRoutine();
};

}  // namespace sb
