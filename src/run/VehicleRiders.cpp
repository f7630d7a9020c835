/*
 * Drives a group of three riders through a timed sequence of coroutines, with a per-frame method
 * that does the moving. The coroutines set followMode, ridersActive and launched and then wait;
 * RidersUpdate reads those flags and places the group. RidersStartRoutine ends by starting
 * SendRidersAway, and BringRidersBack ends the same way, so each appearance leads to a new
 * departure. A launch hands the height to physics until RidersUpdate sees the group below its ride
 * height and calls LandRiders.
 */
#include "run/VehicleRiders.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "run/VehicleBody.h"
#include "shared/Identifiers.h"

namespace sb {

Routine VehicleRiders::RidersStart() {
    return RidersStartRoutine();
}

Routine VehicleRiders::RidersStartRoutine() {
    if (const Transform* body = vehicleBodyTransform.get()) {
        vehicleBody = body->gameObject().GetComponent<VehicleBody>();
    }
    // Not fatal: RidersUpdate still handles x and z without a body and returns before the height
    // step.
    if (!vehicleBody) {
        log().Warning("{}: no VehicleBody on vehicleBodyTransform; the riders keep their height",
                      gameObject().path());
    }
    // Pointers to the handles keep each prop paired with its own rider; an unset rider is skipped
    // together with its prop.
    const std::pair<Handle<Transform>*, Handle<Renderer>*> riders[] = {
        {&riderA, &riderPropA}, {&riderB, &riderPropB}, {&riderC, &riderPropC}};
    for (auto [riderHandle, propHandle] : riders) {
        Transform* rider = riderHandle->get();
        if (!rider) continue;
        auto* animation = rider->gameObject().GetComponent<Animation>();
        // Second look: 4 chances in 9 (draws 6..9 of 1..9).
        if (random().Range(1, 10) > 5) {
            if (Renderer* prop = propHandle->get()) prop->setEnabled(false);
            if (animation) {
                animation->Play(ids::PreviewCrossFadeClip);
                if (AnimationState* s = animation->State(ids::PreviewCrossFadeClip)) {
                    // A random start time keeps riders on the same clip from moving in step.
                    s->setTime(random().Range(0.0f, 1.0f));
                }
            }
        } else if (animation) {
            if (AnimationState* s = animation->State(ids::RiderClip)) {
                s->setTime(random().Range(0.0f, 1.0f));
            }
        }
        // Drawn separately from the look, so a rider has both the second look and the mirroring in
        // 16 of 81 cases. The whole scale is replaced, not just the sign of x.
        if (random().Range(1, 10) > 5) rider->setLocalScale({-1.0f, 1.0f, 1.0f});
    }
    co_await WaitForSeconds(0.2f);
    // Together with the wait above this makes kShowSeconds: 0.2 + 2.5 = 2.7 s.
    co_await WaitForSeconds(kShowSeconds - 0.2f);
    StartCoroutine(SendRidersAway());
}

void VehicleRiders::RidersUpdate() {
    if (!ridersActive) return;
    const VehicleBody* body = vehicleBody.get();
    Transform& t = transform();
    const float dt = time().deltaTime();
    Vector3 local = t.localPosition();
    if (followMode == 0 && followZone) {
        // A missing body counts as outside the zone, which eases x back to 0.
        const bool inZone = body && body->insideZone;
        local.x = inZone ? Mathf::Lerp(local.x, kDroppedBackX, dt * 1.5f)
                         : Mathf::Lerp(local.x, 0.0f, dt * 2.5f);
    } else if (followMode == 2) {
        // At rate 1 over the 2 s of SendRidersAway this covers about 86% of the way, so a group
        // starting at x 0 is hidden near -4.3, not at -5.
        local.x = Mathf::Lerp(local.x, kDroppedBackX, dt);
    } else if (followMode == 1) {
        local.x = Mathf::Lerp(local.x, 0.0f, dt * 2.0f);
    }
    if (const Transform* vehicle = vehicleBodyTransform.get()) {
        // A vehicle at z 4 puts the group at 1.2.
        local.z = kSideShare * vehicle->localPosition().z;
    }
    // Must come before the height step: local.y was read at the top of the frame, and writing it
    // later would undo the new world height.
    t.setLocalPosition(local);
    if (!body) return;
    const float rideHeight = kRideHeight + body->groundHeight;
    // While launched, the height belongs to the physics body; pinning it here would cancel the
    // jump.
    if (!launched) {
        Vector3 p = t.position();
        p.y = rideHeight;
        t.setPosition(p);
    }
    if (t.position().y < rideHeight) LandRiders();
}

Routine VehicleRiders::SendRidersAway() {
    return SendRidersAwayRoutine();
}

Routine VehicleRiders::SendRidersAwayRoutine() {
    followMode = 2;
    co_await WaitForSeconds(kDropBackSeconds);
    followMode = 0;
    // Stops RidersUpdate, so the group keeps its dropped-back x and BringRidersBack eases it in
    // from there.
    ridersActive = false;
    ShowRiders(false);
}

Routine VehicleRiders::BringRidersBack() {
    return BringRidersBackRoutine();
}

Routine VehicleRiders::BringRidersBackRoutine() {
    // Set first, because RidersUpdate ignores followMode while the group is inactive.
    ridersActive = true;
    ShowRiders(true);
    followMode = 1;
    co_await WaitForSeconds(2.0f);
    followMode = 0;
    co_await WaitForSeconds(5.0f);
    // Two seconds coming back, five riding along and two dropping back: the riders are hidden
    // about 9 s after the call.
    StartCoroutine(SendRidersAway());
}

Routine VehicleRiders::DropRiders() {
    return DropRidersRoutine();
}

Routine VehicleRiders::DropRidersRoutine() {
    // Without a parent the player's run transform no longer carries the group along. RidersUpdate
    // stays active for the 2 s until the riders are hidden.
    transform().SetParent(nullptr, true);
    co_await WaitForSeconds(2.0f);
    ridersActive = false;
    ShowRiders(false);
}

Routine VehicleRiders::LaunchRiders() {
    return LaunchRidersRoutine();
}

Routine VehicleRiders::LaunchRidersRoutine() {
    // An inactive group must not launch: RidersUpdate would return early and not detect the
    // landing.
    if (!ridersActive || launched) co_return;
    co_await NextFrame();
    SetLaunchPhysics(true);
    co_await WaitForSeconds(0.1f);
    // Until this is set, RidersUpdate still pins the height, although gravity is already on. The
    // speed is written last and replaces whatever fall speed built up in the 0.1 s.
    launched = true;
    SetVerticalVelocity(kLaunchSpeed);
}

void VehicleRiders::LandRiders() {
    // Also reached from outside by its registered name, so a call on the ground must leave the
    // body and collider alone.
    if (!launched) return;
    launched = false;
    SetLaunchPhysics(false);
    SetVerticalVelocity(0.0f);
}

void VehicleRiders::ShowRiders(bool on) {
    for (const Handle<Transform>* handle : {&riderA, &riderB, &riderC}) {
        Transform* rider = handle->get();
        if (!rider) continue;
        if (auto* animation = rider->gameObject().GetComponent<Animation>()) {
            animation->setEnabled(on);
        }
        if (Transform* part = rider->Find(ids::RiderPartChild)) {
            if (auto* renderer = part->gameObject().GetComponent<Renderer>()) {
                renderer->setEnabled(on);
            }
        }
    }
}

void VehicleRiders::SetLaunchPhysics(bool on) {
    if (auto* body = GetComponent<Rigidbody>()) body->setUseGravity(on);
    if (auto* collider = GetComponent<Collider>()) collider->setEnabled(on);
}

void VehicleRiders::SetVerticalVelocity(float vy) {
    auto* body = GetComponent<Rigidbody>();
    if (!body) return;
    // Read, change, write back: only y may change, so motion along x and z survives launch and
    // landing.
    Vector3 v = body->velocity();
    v.y = vy;
    body->setVelocity(v);
}

SB_REGISTER_COMPONENT(VehicleRiders) {
    using R = VehicleRiders;
    t.Field("riderA", &R::riderA);
    t.Field("riderB", &R::riderB);
    t.Field("riderC", &R::riderC);
    t.Field("riderPropA", &R::riderPropA);
    t.Field("riderPropB", &R::riderPropB);
    t.Field("riderPropC", &R::riderPropC);
    t.Field("vehicleBodyTransform", &R::vehicleBodyTransform);
    t.Field("vehicleBody", &R::vehicleBody);
    t.Field("ridersActive", &R::ridersActive);
    t.Field("launched", &R::launched);
    t.Field("followMode", &R::followMode);
    t.Field("followZone", &R::followZone);
    t.Update(&R::RidersUpdate);
    t.Start(&R::RidersStart);
    t.Method("DropRiders", &R::DropRiders);
    t.Method("BringRidersBack", &R::BringRidersBack);
    t.Method("SendRidersAway", &R::SendRidersAway);
    t.Method("LandRiders", &R::LandRiders);
    t.Method("LaunchRiders", &R::LaunchRiders);
}

}  // namespace sb
