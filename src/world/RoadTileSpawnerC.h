#pragma once
// The tile spawner of stretch B's straights and of the standard long piece, on a child of
// StretchBStraight and of LongPieceD: once, in its start message, a plain tile may take the due
// hit object; a special tile gets one of five special variants with a carrier raised 2, or a
// narrow variant, or nothing. What it placed is mirrored two ways or four ways by the variant;
// then a trail starter at height 1.8 when one is wanted, and ScatterRoutine places objects
// beside the road (the shared rules are RoadTileSpawner's). Special variant 1 removes this
// spawner's object 0.2 s later.
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "world/RoadTileSpawner.h"

namespace sb {

class RoadTileSpawnerC : public RoadTileSpawner {
public:
    Handle<Transform> lastPlaced;  // content, then the trail starter, then each scatter object
    Handle<Transform> specialPrefab3;
    Handle<Transform> specialPrefab4;
    Handle<Transform> specialPrefab5;
    Handle<Transform> hitObjectPrefab;  // carries a HitDebrisObject
    bool mirrorTwo = false;

    static constexpr float kRemoveSelfDelay = 0.2f;
    static constexpr float kCarrierLift = 2.0f;
    static constexpr float kTrailHeight = 1.8f;

    // Start message.
    void TileSpawnStart();
    void StartScatter();

protected:
    float RemoveSelfDelay() const override { return kRemoveSelfDelay; }

private:
    Routine ScatterRoutine();
};

}  // namespace sb
