#pragma once
// The endless road's chain link, on every road spawn point (with a TimedDespawn). A spawn point
// marks where the next piece goes: its position and rotation, its local x axis the road's
// direction. When the player comes within the build distance, the builder chooses the next piece
// from the director's counters, instantiates it at the spawn point's pose, places one spawn point
// at each exit of the piece (two at a junction), updates the counters and removes its own spawn
// point. Pieces are not parented to spawn points; they remove themselves (their own TimedDespawn,
// or the director flag trigger sweeping behind the player).
//
// Clock: the build test runs on game time, invoked by name every kTickInterval seconds from the
// start message. Distances in world units; the build distance is fixed by the player's speed
// sampled when the spawn point started, not the current one.
//
// The first spawn point of the run scene starts with both components disabled; the run flow
// enables them when the run begins. Every spawn point carries the same prefab references; a
// spawn point placed by a builder takes its builder's spawn-point prefab, since a prefab file
// cannot name itself.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class RunDirector;

class RoadChainBuilder : public Behaviour {
public:
    // Fields in declaration order. The prefab references are scene data of the spawn-point prefab.
    Handle<GameObject> player;      // PlayerObject, found at start
    Handle<Transform> piecePrefab;  // the piece the end of a build places; null places none
    Handle<Transform> lastPlaced;   // the object instantiated last in this build
    Handle<RunDirector> director;   // the RunDirector of DirectorObject, found at start
    Handle<Transform> spawnPointPrefab;
    Handle<Transform> straightPiece;
    Handle<Transform> rightTurnPiece;
    Handle<Transform> leftTurnPiece;
    Handle<Transform> junctionPiece;
    Handle<Transform> stretchAStraight;
    Handle<Transform> stretchARightTurn;
    Handle<Transform> stretchALeftTurn;
    Handle<Transform> stretchAJunction;
    Handle<Transform> stretchAGate;
    Handle<Transform> stretchBStraight;
    Handle<Transform> stretchBLeftTurn;
    Handle<Transform> stretchBRightTurn;
    Handle<Transform> stretchBJunction;
    Handle<Transform> stretchBAltStraight;
    Handle<Transform> stretchBGate;
    Handle<Transform> longPieceA;
    Handle<Transform> longPieceB;
    Handle<Transform> longPieceC;
    Handle<Transform> longPieceD;
    bool placeSpawnPoint = false;  // the end of the build places the next spawn point ahead
    bool built = false;            // set before the build, so a spawn point builds once
    int pieceChoice = 0;
    int mirrorChoice = 0;
    bool mirrorFourWay = false;
    bool mirrorTwoWay = false;
    bool mirrorAlternate = false;  // by RunDirector::mirrorToggle
    float sampledSpeed = 0.0f;     // the player's speed when this spawn point started

    static constexpr float kTickInterval = 0.02f;  // seconds of game time between build tests
    static constexpr float kPieceLength = 20.0f;   // from one spawn point to the next

    // Squared build distance at a sampled speed: 1000 + 220 x speed (7160 at speed 28).
    static float BuildDistanceSquared(float speed) { return 1000.0f + 220.0f * speed; }

    // Chooses and places the next piece and spawn points, then removes the own spawn point.
    void BuildNextPiece();
    // Invoked by name: the build test.
    void Tick();
    // Start message: lookups, the sampled speed and the repeating Tick.
    void InitRoadChainBuilder();

private:
    // Instantiates a prefab at this spawn point's pose; the result becomes lastPlaced.
    Transform* Place(Transform* prefab);
    // A new spawn point `ahead` units along the road; straight-ahead ones carry the name the run
    // flow looks up.
    void PlaceSpawnPointAhead(float ahead, bool named);
    // The spawn point at the exit of a right (or left) turn: 20 to the side, yaw turned by 90.
    void PlaceTurnSpawnPoint(bool right);
    Transform* PlaceSpawnPoint();
    void TurnYaw(Transform& t, float degrees);

    void PlainChoice();
    void ForcedTurn();
    void PlainStraight();
    void RightTurn(Transform* piece);
    void LeftTurn(Transform* piece);
    void Junction(Transform* piece);
    void Mirror();

    // A `road-event` trace line: the event case and the prefab it places.
    void TraceRoadEvent(const char* event, const Transform* piece);

    void OpenStretchA();
    void ScriptedIntroTurn();
    void StretchAPiece();
    void OpenStretchB();
    void StretchBPiece();
    void TurnRunPiece();
    void LongPiece();
    void CoursePiece();
};

}  // namespace sb
