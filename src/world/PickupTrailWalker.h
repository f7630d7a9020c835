#pragma once
// Lays one pickup trail along the road ahead of the vehicle. A tile spawner creates the walker on
// a new road tile; at its start it takes up to 25 pickups
// out of the director's pool. Each step request — its trigger meeting the player's drive volume
// (tagged WalkerDriveTag, every physics step while they overlap) or a relay marker it passes
// through — moves it one step along the road, probes the road ahead with a ray and places one
// pickup: it follows turn and junction pieces, hops over obstacles, arcs over gaps and ramps and
// stops at trail ends. When the trail ends it gives what it did not place back to the pool,
// starts the director's trail cooldown and removes itself.
//
// The trail ends once: the first end pays back, zeroes pickupsLeft, starts the cooldown and
// removes the walker; later ends, steps, relays and WalkerFinish do nothing (the step in which
// the end happens still places its pickup). A walker with no step request for 10 s of game time
// ends the same way (the cooldown only when it had stepped), so walkers on branches the player did
// not take give their pickups back and never hold the trail flag.
//
// Units: stepLength world units is the unit of every move, lift and hop. Clock: game time; steps
// run inside the physics contact reports. Traces `trail-end` (taken, laid, paidBack, reason).
#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/physics/RaycastHit.h"

namespace sb {

class Collider;
class RunDirector;

class PickupTrailWalker : public Behaviour {
public:
    Handle<Transform> pickupPrefabA;   // scene data: pickup of the first kind
    Handle<Transform> pickupPrefabB;   // scene data: pickup of the second kind
    Handle<Transform> pickupPrefabC;   // scene data: pickup of the third kind
    Handle<Transform> reducedPrefabA;  // scene data: replace A..C while reducedDetail is set
    Handle<Transform> reducedPrefabB;
    Handle<Transform> reducedPrefabC;
    RaycastHit rayHit;               // the current step's probe
    Handle<Transform> lastPickup;    // the pickup placed last
    Handle<RunDirector> director;    // the RunDirector of DirectorObject, found at start
    Handle<Transform> ownTransform;  // cached at start
    float stepLength = 0.0f;         // scene data: world units per step
    int pickupsLeft = 10;            // replaced at start
    int twistPerPickup = 0;          // scene data: degrees of yaw per pickup still left
    Vector3 rayDirection;            // scene data: probe direction in the walker's own axes
    int rayLayerMask = 0;            // scene data: physics layers the probe meets
    int liftSteps = 0;               // arc counter over gaps, ramps and hops
    float baseHeight = 0.0f;         // world height at start: the trail's ground
    int pickupStage = 0;             // the director's stage at start, 0..2
    int prefabCycle = 0;             // position in the prefab pattern of stages 1 and 2
    int lane = 0;                    // 1 left, 3 right, 0 and 2 the middle
    bool hopPending = false;         // an obstacle was met in this step
    bool stepLatch = false;          // a step was asked for and not yet taken
    int turnAxis = 0;                // world axis of the last snap: 1 x, 2 z
    bool ended = false;              // the trail has ended; the walker is going away
    int taken = 0;                   // pickups taken from the pool, borrowing included
    int laid = 0;                    // pickups placed
    float lastRequestTime = 0.0f;    // game time of the start or the latest step request

    static constexpr int kMaxTake = 25;
    static constexpr int kIntroPickups = 20;
    static constexpr int kBorrowBelow = 4;  // fewer left than this borrows
    static constexpr int kBorrowAmount = 5;
    static constexpr float kLaneOffset = 2.0f;   // world units beside the middle
    static constexpr float kProbeBack = 2.5f;    // probe origin behind the walker
    static constexpr float kProbeUp = 2.5f;      // and above it
    static constexpr float kProbeReach = 15.0f;  // world units
    static constexpr float kIdleEnd = 10.0f;     // seconds without a step request

    // Ends the trail at once, paying back what is left (relay markers).
    void WalkerFinish();
    // One step and one pickup, or the end of the trail when no pickup is left.
    void WalkerStep();
    // Trigger enter and stay: a step for the drive volume, nothing for anything else.
    void WalkerDriveContact(Collider& other);
    // Per-frame message: the idle end.
    void IdleCheck();
    // Start message: turn, director, prefabs, take from the pool, lane, base height and stage.
    void InitTrailWalker();

    // The pickups a walker takes from a pool (at most 25; a pool of 0 or less is taken as it is).
    static int TakeFrom(int pool) { return pool > kMaxTake ? kMaxTake : pool; }

private:
    enum class EndKind : uint8_t { NothingLeft, TrailEnd, Obstacle, LaneGate, Relay, Idle };
    void EndTrail(EndKind kind);
    void Borrow();
    void Snap(const Transform& piece);
    void ProbeHit(Transform& hitObject, Transform& hitPiece);
    void ChangeHeight(float delta);
    void PlacePickup();
    Transform* PrefabForStep();

    void TraceEnd();

    bool stepped_ = false;  // WalkerStep ran at least once
    bool inStep_ = false;   // a step is placing its pickup
    int paidBack_ = 0;
    const char* endReason_ = "";
    bool warnedMissingPrefab_ = false;
};

}  // namespace sb
