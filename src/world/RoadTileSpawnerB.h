#pragma once
// The tile spawner of the plain straight, on RoadStraight's root object: once, in its start
// message, it decides what the tile gets (the shared rules are RoadTileSpawner's):
//   - scripted content first: an intro event taken from the director (kinds 1..4 and -1; the
//     builder's turn kinds 5 and 6 are left queued for it), or the flags RoadChainBuilder wrote
//     into it right after instantiating a course piece;
//   - else a plain tile (a hit object, or a plain object by plainChoice and a carrier) or a
//     special tile of the special, wide or narrow group;
// then mirrors what it placed, starts ExtraObjectsRoutine (one extra object and scatter objects
// beside the road) and may place a trail starter on a plain tile.
//
// Special variant 1 and wide variants 1 and 2 remove this spawner's object, which is the whole
// road piece, 0.1 s later: those prefabs are complete tiles with their own road surface.
#include <memory>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "world/RoadTileSpawner.h"

namespace sb {

class Texture;

class RoadTileSpawnerB : public RoadTileSpawner {
public:
    std::shared_ptr<Texture> swapTexture;  // scene data: for texturedPart with some content
    Handle<Transform> texturedPart;        // scene data: the tile part that takes swapTexture
    Handle<Transform> widePrefab1;         // scene data (required): a complete tile
    Handle<Transform> widePrefab2;         // a complete tile
    Handle<Transform> widePrefab3;
    Handle<Transform> widePrefab4;
    Handle<Transform> widePrefab5;
    Handle<Transform> widePrefab6;
    Handle<Transform> narrowPrefab3;  // placed 2 lower than the spawner
    Handle<Transform> plainPrefab1;   // on the road, four-way mirrored
    Handle<Transform> plainPrefab3;   // plain objects 3..6 go beside the road, sunk 1..3
    Handle<Transform> plainPrefab4;
    Handle<Transform> plainPrefab5;
    Handle<Transform> plainPrefab6;
    Handle<Transform> extraPrefab;        // carries a RandomDelaySpawner
    Handle<Transform> hitObjectPrefab;    // carries a HitDebrisObject
    Handle<Transform> hintStarterPrefab;  // carries a HintStarter
    int plainChoice = 0;                  // 0..6
    bool shiftPlain = false;
    bool plainTile = false;  // also set by RoadChainBuilder on course pieces; allows the trail
    bool mirrorTwo = false;
    bool noExtraObjects = false;  // scene data
    // Scripted content: set by an intro event or by RoadChainBuilder before the start.
    bool contentPending = false;
    bool pendingSpecial1 = false;
    bool pendingWide1 = false;
    bool pendingNarrow = false;
    bool pendingTrail = false;
    bool pendingHitObject = false;
    bool pendingSpecial2 = false;
    int eventKind = 0;  // the intro event taken, 0 for none

    static constexpr float kRemoveSelfDelay = 0.1f;
    static constexpr float kTrailHeight = 0.8f;
    static constexpr float kPlainShift = 15.5f;  // beside the road
    static constexpr float kNarrow3Drop = 2.0f;  // world units down
    static constexpr int kScriptedHitLevel = 5;  // not the saved level
    static constexpr float kLongRangeDistance = 2000.0f;
    static constexpr int kFirstBuilderEvent = 5;  // kinds 5 and 6 are the builder's turns
    static constexpr int kJumpHintStep = 2;
    static constexpr int kNarrowHintStep = 7;

    // Start message.
    void TileSpawnStart();
    void StartExtraObjects();

protected:
    float RemoveSelfDelay() const override { return kRemoveSelfDelay; }

private:
    // The intro event table: flags and the hint starter.
    void TakeIntroEvent();
    Transform* PlaceScripted();
    Transform* PlainTile();
    Transform* SpecialTile();
    Transform* SpecialGroup();
    Transform* WideGroup();
    Transform* NarrowGroup();
    void Swap();
    Transform* PlaceWide1();
    Routine ExtraObjectsRoutine();
    // The whole-number shift of the extra object: 9..13 across, -6..5 along.
    void WholeShift(Transform& t);
};

}  // namespace sb
