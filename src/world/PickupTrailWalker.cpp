/*
 * Walks an invisible point along the road and drops one pickup per step until its share of the
 * director's pool is used up or something ends the trail. The share is fixed at start; after that
 * a drive contact or a direct WalkerStep call moves the point, casts a ray, lets ProbeHit correct
 * heading, height and count, and places the pickup. EndTrail is the one exit after a successful
 * start: it settles the count with the pool and asks for destruction. The ended flag guards the
 * entry points, because messages can still arrive after that.
 */
#include "world/PickupTrailWalker.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "shared/Identifiers.h"
#include "world/RunDirector.h"

namespace sb {

namespace {

// The names stand in the order of EndKind, whose value is the index; there is no range check, so a
// new kind needs its name at the same position.
const char* EndReason(int kind) {
    static constexpr const char* kNames[] = {"nothing-left", "trail-end", "obstacle",
                                             "lane-gate",    "relay",     "idle"};
    return kNames[kind];
}

// Yaw in [0, 360) of a world rotation; turn and junction pieces across the world x axis stand
// near 90 or 270.
bool AcrossX(float yaw) {
    return (yaw > 80.0f && yaw < 100.0f) || (yaw > 260.0f && yaw < 280.0f);
}

void AddYaw(Transform& t, float degrees) {
    Vector3 euler = t.eulerAngles();
    euler.y += degrees;
    t.setEulerAngles(euler);
}

}  // namespace

// The turn comes before the lane shift because Translate works in the walker's own axes, so the
// shift must already see the final heading.
void PickupTrailWalker::InitTrailWalker() {
    ownTransform = &transform();
    AddYaw(transform(), 90.0f);
    lastRequestTime = time().time();
    GameObject* directorObject = scene().Find(ids::DirectorObject);
    RunDirector* d = directorObject ? directorObject->GetComponent<RunDirector>() : nullptr;
    if (!d) {
        // Without the pool there is no trail to lay: nothing is taken, nothing is placed.
        log().Warning("{}: no RunDirector on {}; the trail walker removes itself",
                      gameObject().path(), ids::DirectorObject);
        // Set before the removal so that contacts and IdleCheck do nothing if they still run on
        // this object.
        ended = true;
        pickupsLeft = 0;
        scene().Destroy(&gameObject());
        return;
    }
    director = d;
    if (d->reducedDetail) {
        pickupPrefabA = reducedPrefabA;
        pickupPrefabB = reducedPrefabB;
        pickupPrefabC = reducedPrefabC;
    }
    // The share is read before the pool is reduced. A pool of 40 gives 25 and keeps 15; a pool of
    // 10 gives 10 and keeps 0. A pool of -3 moves to the walker as -3, and an idle or relay end
    // hands that debt back.
    pickupsLeft = TakeFrom(d->pendingPickups);
    d->pendingPickups = d->pendingPickups > kMaxTake ? d->pendingPickups - kMaxTake : 0;
    if (d->introRun) pickupsLeft = kIntroPickups;
    taken = pickupsLeft;
    // The upper bound is exclusive, so the draw is 0 to 3: the middle comes up half the time and
    // each side lane a quarter.
    lane = random().Range(0, 4);
    if (lane == 1) transform().Translate(Vector3(-kLaneOffset, 0.0f, 0.0f));
    if (lane == 3) transform().Translate(Vector3(kLaneOffset, 0.0f, 0.0f));
    baseHeight = transform().position().y;
    pickupStage = d->stage;
}

void PickupTrailWalker::WalkerDriveContact(Collider& other) {
    if (ended || stepLatch || !other.CompareTag(ids::WalkerDriveTag)) return;
    if (RunDirector* d = director.get()) d->trailActive = true;
    // Set before the step, which clears it once it really moves. If the director is gone,
    // WalkerStep returns early, the latch stays set and further contacts are ignored until
    // IdleCheck ends the walker.
    stepLatch = true;
    WalkerStep();
}

void PickupTrailWalker::IdleCheck() {
    if (!ended && time().time() - lastRequestTime > kIdleEnd) EndTrail(EndKind::Idle);
}

void PickupTrailWalker::WalkerFinish() {
    if (!ended) EndTrail(EndKind::Relay);
}

// Keeps a trail from running dry at a turn, obstacle or ramp: 3 left becomes 8. The pool is not
// checked and may go below 0, so a later walker can start with nothing. `taken` grows too, which
// keeps the traced totals in balance.
void PickupTrailWalker::Borrow() {
    if (ended || pickupsLeft >= kBorrowBelow) return;
    if (RunDirector* d = director.get()) d->pendingPickups -= kBorrowAmount;
    pickupsLeft += kBorrowAmount;
    taken += kBorrowAmount;
}

// Aligns one world coordinate with the piece's centre and keeps the other. It runs before the turn
// and the lane shift, so that the side offset is measured from the piece's middle.
void PickupTrailWalker::Snap(const Transform& piece) {
    Vector3 p = transform().position();
    const Vector3 centre = piece.position();
    if (AcrossX(piece.eulerAngles().y)) {
        turnAxis = 1;
        p.x = centre.x;
    } else {
        turnAxis = 2;
        p.z = centre.z;
    }
    transform().setPosition(p);
}

void PickupTrailWalker::ChangeHeight(float delta) {
    Vector3 p = transform().position();
    p.y += delta;
    transform().setPosition(p);
}

void PickupTrailWalker::WalkerStep() {
    if (ended || !director.get()) return;
    lastRequestTime = time().time();
    stepped_ = true;
    if (pickupsLeft <= 0) {
        EndTrail(EndKind::NothingLeft);
        return;
    }
    inStep_ = true;
    stepLatch = false;
    // Counted before the probe, so an end found in this step does not pay back the pickup the step
    // still places. With 25 taken and the end in step 10, 15 go back and 10 are laid.
    pickupsLeft -= 1;
    Transform& t = transform();
    t.Translate(Vector3(0.0f, 0.0f, stepLength));

    const Vector3 origin = t.TransformPoint(Vector3(0.0f, kProbeUp, -kProbeBack));
    const Vector3 direction = t.TransformDirection(rayDirection);
    // Cleared so that a miss does not leave the previous step's hit in the field.
    rayHit = RaycastHit{};
    const bool hit = physics().Raycast(origin, direction, kProbeReach, rayHit,
                                       static_cast<uint32_t>(rayLayerMask));
    if (hit && rayHit.transform && rayHit.collider) {
        ProbeHit(*rayHit.transform, rayHit.collider->transform());
    } else if (!hopPending) {
        // A gap: successive misses rise by smaller amounts.
        liftSteps += 1;
        // With a stepLength of 2 the first three misses rise by 1.1, 0.6 and 0.1; a fourth sinks
        // by 0.4.
        ChangeHeight(0.8f * stepLength - 0.5f * static_cast<float>(liftSteps));
    }
    if (hopPending) {
        t.Translate(Vector3(0.0f, 0.0f, stepLength));
        ChangeHeight(1.6f * stepLength);
        // Starts the descent in ProbeHit at 3, as if three gap steps had just been climbed.
        liftSteps = 3;
        hopPending = false;
    }
    PlacePickup();
    inStep_ = false;
    if (ended) TraceEnd();
}

// Tag and name come from the hit's transform, while snapping uses the collider's own transform;
// the two may be different objects. An end found here does not stop the step, so the height is
// still corrected for the last pickup.
void PickupTrailWalker::ProbeHit(Transform& hitObject, Transform& hitPiece) {
    Transform& t = transform();
    const GameObject& object = hitObject.gameObject();
    const std::string& tag = object.tag;
    if (tag == ids::TrailEndTag) {
        EndTrail(EndKind::TrailEnd);
    } else if (tag == ids::JunctionPieceTag) {
        Borrow();
        Snap(hitPiece);
        AddYaw(t, random().Range(1, 11) > 5 ? -90.0f : 90.0f);
        if (lane == 1) t.Translate(Vector3(-kLaneOffset, 0.0f, kLaneOffset));
        if (lane == 3) t.Translate(Vector3(kLaneOffset, 0.0f, kLaneOffset));
    } else if (tag == ids::LeftTurnPieceTag || tag == ids::RightTurnPieceTag) {
        Borrow();
        Snap(hitPiece);
        AddYaw(t, tag == ids::LeftTurnPieceTag ? -90.0f : 90.0f);
        if (lane == 1) t.Translate(Vector3(-kLaneOffset, 0.0f, 0.0f));
        if (lane == 3) t.Translate(Vector3(kLaneOffset, 0.0f, 0.0f));
    } else if (tag == ids::ObstacleTagA || tag == ids::ObstacleTagB) {
        if (object.name == ids::TrailEndObstacleName) EndTrail(EndKind::Obstacle);
        Borrow();  // nothing once the trail has ended
        hopPending = true;
    } else if (tag == ids::WalkerTagF) {
        Borrow();
        t.Translate(Vector3(0.0f, 0.0f, 3.0f * stepLength));
    } else if (tag == ids::TrailRampTagA) {
        // Ignored during an arc, so that the same ramp met again does not restart the climb. A
        // count of 5 set here already drops to 4 in the height block below.
        if (liftSteps <= 0) {
            Borrow();
            liftSteps = 5;
            t.Translate(Vector3(0.0f, 0.0f, 2.5f * stepLength));
            t.Translate(Vector3(0.0f, 1.8f * stepLength, 0.0f));
        }
    } else if (tag == ids::TrailRampTagB) {
        Borrow();
        liftSteps = 5;
        t.Translate(Vector3(0.0f, 0.0f, 3.8f * stepLength));
        t.Translate(Vector3(0.0f, 1.5f * stepLength, 0.0f));
    }
    if (hopPending) return;

    // Lane gate: a piece that lets only one side lane through, by the mirror of its parent. A
    // gate piece without a parent lets no lane through.
    if (object.name == ids::RoadPieceNameB) {
        const Transform* parent = hitObject.parent();
        const float mirror = parent ? parent->localScale().z : 0.0f;
        const bool passes = (mirror == -1.0f && lane == 1) || (mirror == 1.0f && lane == 3);
        if (!passes) EndTrail(EndKind::LaneGate);
    }
    // Undoes the climb in reverse. After three misses at stepLength 2 the walker is 1.8 up with a
    // count of 3; two hits lower it by 0.6 and 1.1, and the third takes the other branch, which
    // removes the last 0.1. On flat road that branch also stops any height drift.
    if (liftSteps > 1) {
        liftSteps -= 1;
        ChangeHeight(-0.8f * stepLength + 0.5f * static_cast<float>(liftSteps));
    } else {
        Vector3 p = t.position();
        p.y = baseHeight;
        t.setPosition(p);
        liftSteps = 0;
    }
}

// The cycle advances even when the chosen prefab is empty, so a missing prefab uses up its turn
// and the pattern stays in step. Stages other than 1 and 2 use prefab A.
Transform* PickupTrailWalker::PrefabForStep() {
    // Stage 1: A, A, A, B, B, then again; stage 2: A, B, B, C, C, then again.
    if (pickupStage == 1) {
        const bool first = prefabCycle < 3;
        prefabCycle += 1;
        if (prefabCycle > 4) prefabCycle = 0;
        return first ? pickupPrefabA.get() : pickupPrefabB.get();
    }
    if (pickupStage == 2) {
        const int at = prefabCycle;
        prefabCycle += 1;
        if (prefabCycle >= 5) prefabCycle = 0;
        if (at == 0) return pickupPrefabA.get();
        return at <= 2 ? pickupPrefabB.get() : pickupPrefabC.get();
    }
    return pickupPrefabA.get();
}

void PickupTrailWalker::PlacePickup() {
    Transform* prefab = PrefabForStep();
    if (!prefab) {
        if (!warnedMissingPrefab_) {
            log().Warning("{}: a pickup prefab of stage {} is missing; its pickups are not placed",
                          gameObject().path(), pickupStage);
            warnedMissingPrefab_ = true;
        }
        return;
    }
    const Transform& t = transform();
    Transform& placed =
        scene().Instantiate(prefab->gameObject(), t.position(), t.rotation()).transform();
    Vector3 euler = placed.eulerAngles();
    // Successive pickups differ by one twist: at 15 degrees, 24 left gives 360 and 23 left gives
    // 345. Borrowing makes the angle jump by five twists, and the last pickup of an ended trail
    // gets 0.
    euler.y = static_cast<float>(twistPerPickup * pickupsLeft);
    placed.setEulerAngles(euler);
    lastPickup = &placed;
    laid += 1;
}

void PickupTrailWalker::EndTrail(EndKind kind) {
    if (ended) return;
    ended = true;
    RunDirector* d = director.get();
    // A step that finds nothing left gives nothing back (a walker from an empty pool holds 0 or
    // less); every other end returns what was not placed.
    const int paidBack = kind == EndKind::NothingLeft ? 0 : pickupsLeft;
    if (d) d->pendingPickups += paidBack;
    pickupsLeft = 0;
    // A walker that never stepped never set the trail flag, so it has no cooldown to start.
    if (d && (kind != EndKind::Idle || stepped_)) d->StartTrailCooldown();
    paidBack_ = paidBack;
    endReason_ = EndReason(static_cast<int>(kind));
    // An end inside a step is traced once that step has placed its pickup.
    if (!inStep_) TraceEnd();
    // The object must stay usable until the current step returns, since PlacePickup and TraceEnd
    // can still run after this call.
    scene().Destroy(&gameObject());
}

void PickupTrailWalker::TraceEnd() {
    trace().Event(
        "trail-end",
        {{"taken", taken}, {"laid", laid}, {"paidBack", paidBack_}, {"reason", endReason_}});
}

SB_REGISTER_COMPONENT(PickupTrailWalker) {
    using W = PickupTrailWalker;
    t.Field("pickupPrefabA", &W::pickupPrefabA);
    t.Field("pickupPrefabB", &W::pickupPrefabB);
    t.Field("pickupPrefabC", &W::pickupPrefabC);
    t.Field("reducedPrefabA", &W::reducedPrefabA);
    t.Field("reducedPrefabB", &W::reducedPrefabB);
    t.Field("reducedPrefabC", &W::reducedPrefabC);
    t.Field("lastPickup", &W::lastPickup);
    t.Field("director", &W::director);
    t.Field("ownTransform", &W::ownTransform);
    t.Field("stepLength", &W::stepLength);
    t.Field("pickupsLeft", &W::pickupsLeft);
    t.Field("twistPerPickup", &W::twistPerPickup);
    t.Field("rayDirection", &W::rayDirection);
    t.Field("rayLayerMask", &W::rayLayerMask);
    t.Field("liftSteps", &W::liftSteps);
    t.Field("baseHeight", &W::baseHeight);
    t.Field("pickupStage", &W::pickupStage);
    t.Field("prefabCycle", &W::prefabCycle);
    t.Field("lane", &W::lane);
    t.Field("hopPending", &W::hopPending);
    t.Field("stepLatch", &W::stepLatch);
    t.Field("turnAxis", &W::turnAxis);
    t.Field("ended", &W::ended);
    t.Field("taken", &W::taken);
    t.Field("laid", &W::laid);
    t.Field("lastRequestTime", &W::lastRequestTime);
    t.Start(&W::InitTrailWalker);
    t.Update(&W::IdleCheck);
    t.TriggerEnter(&W::WalkerDriveContact);
    t.TriggerStay(&W::WalkerDriveContact);
    t.Method("WalkerFinish", &W::WalkerFinish);
    t.Method("WalkerStep", &W::WalkerStep);
}

}  // namespace sb
