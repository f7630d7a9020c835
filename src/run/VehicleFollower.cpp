/*
 * Moves an object along with the vehicle by computing an unshaken local position each frame and
 * adding a short shake on top. InitFollower resolves the handles and seeds basePosition;
 * FollowerUpdate then does all the movement. The phase runs 0, 1, 2 and back to 0, entered through
 * StartFollowerDip and timed by phaseEndTime. The shake is independent of the phase: a coroutine
 * only raises and lowers a flag that FollowerUpdate reads.
 */
#include "run/VehicleFollower.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "run/VehicleBody.h"
#include "shared/Identifiers.h"
#include "world/RunDirector.h"

namespace sb {

HitBlinkTarget* VehicleFollower::FollowedVehicle() const {
    return vehicleBody.get();
}

void VehicleFollower::InitFollower() {
    if (GameObject* object = scene().Find(ids::DirectorObject)) {
        director = object->GetComponent<RunDirector>();
    }
    ownTransform = &transform();
    target = targetObject;
    // Without a targetObject both handles end up null, and FollowerUpdate then leaves the
    // transform alone.
    vehicleBody = targetObject ? targetObject->GetComponent<VehicleBody>() : nullptr;
    Vector3 local = transform().localPosition();
    // Only z comes from the vehicle; x and y keep their scene values, so the height eases from
    // there instead of jumping.
    if (Transform* t = target.get()) local.z = t->localPosition().z;
    transform().setLocalPosition(local);
    basePosition = local;
    if (RunDirector* d = director.get(); d && d->deviceClass == 1) {
        if (auto* collider = GetComponent<Collider>()) collider->setEnabled(false);
    }
}

void VehicleFollower::StartFollowerDip() {
    if (RunDirector* d = director.get(); d && d->deviceClass == 1) return;
    // A repeated call restarts the 0.8 s. FollowerUpdate calls this in every ducking frame, so
    // ducking from 10.0 to 11.0 holds the dip until about 11.8.
    phase = 1;
    phaseEndTime = time().time() + 0.8f;
}

Routine VehicleFollower::StartFollowerRoutine() {
    return FollowerRoutine();
}

Routine VehicleFollower::FollowerRoutine() {
    shaking = true;
    co_await WaitForSeconds(0.2f);
    shaking = false;
    if (Transform* t = target.get()) basePosition.z = t->localPosition().z;
}

void VehicleFollower::FollowerUpdate() {
    if (routineRequest) {
        // Cleared before the start, so one request gives one shake.
        routineRequest = false;
        StartCoroutine(StartFollowerRoutine());
    }
    Transform* t = target.get();
    if (!t) return;
    const float now = time().time();
    const float dt = time().deltaTime();
    basePosition.z = t->localPosition().z;
    if (VehicleBody* body = vehicleBody.get(); body && body->overheadState == 1 && body->ducking) {
        StartFollowerDip();
    }
    const float targetY = t->position().y;
    Transform& own = transform();
    if (phase == 0) {
        // For a vehicle at height 2 the goal is 1 + 8.3 = 9.3, while the dip below aims at 2 + 4 =
        // 6.
        basePosition.y = Mathf::Lerp(basePosition.y, targetY * 0.5f + kFloatHeight, dt * 4.0f);
    }
    if (phase == 1) {
        basePosition.y = Mathf::Lerp(basePosition.y, targetY + 4.0f, dt * 8.0f);
        Vector3 euler = own.localEulerAngles();
        euler.x = Mathf::Lerp(euler.x, 5.0f, dt * 6.0f);
        own.setLocalEulerAngles(euler);
        if (phaseEndTime < now) {
            // The phase 2 block is a separate test, so it already runs in this same frame.
            phase = 2;
            phaseEndTime = now + 1.0f;
        }
    }
    if (phase == 2) {
        basePosition.y = Mathf::Lerp(basePosition.y, targetY * 0.5f + kFloatHeight, dt * 6.0f);
        Vector3 euler = own.localEulerAngles();
        euler.x = Mathf::Lerp(euler.x, kRecoverPitch, dt * 6.0f);
        own.setLocalEulerAngles(euler);
        // Phase 0 leaves the tilt untouched, so the follower keeps the pitch reached here; one
        // second at this rate closes over 99% of the gap.
        if (phaseEndTime < now) phase = 0;
    }
    if (shaking) {
        if (nextShakeTime < now) {
            // An interval of 5 gives a new target every 0.05 s, about four in one 0.2 s shake.
            nextShakeTime = now + static_cast<float>(shakeInterval) * 0.01f;
            const float amplitude = static_cast<float>(shakeAmplitude);
            const float r1 = random().Range(-0.1f, 0.1f);
            const float r2 = random().Range(-0.1f, 0.1f);
            shakeTarget = Vector3(basePosition.x, basePosition.y + r1 * 0.1f * amplitude,
                                  r2 * 0.2f * amplitude);
        }
        // Blending starts from basePosition each frame, so the offset does not pile up and is gone
        // in the first frame after the flag clears.
        shakenPosition = Vector3::Lerp(basePosition, shakeTarget, dt * 5.0f);
        own.setLocalPosition(shakenPosition);
    } else {
        own.setLocalPosition(basePosition);
    }
}

SB_REGISTER_COMPONENT(VehicleFollower) {
    using F = VehicleFollower;
    t.Field("targetObject", &F::targetObject);
    t.Field("vehicleBody", &F::vehicleBody);
    t.Field("target", &F::target);
    t.Field("ownTransform", &F::ownTransform);
    t.Field("director", &F::director);
    t.Field("routineRequest", &F::routineRequest);
    t.Field("phase", &F::phase);
    t.Field("shakeAmplitude", &F::shakeAmplitude);
    t.Field("shaking", &F::shaking);
    t.Field("nextShakeTime", &F::nextShakeTime);
    t.Field("basePosition", &F::basePosition);
    t.Field("shakenPosition", &F::shakenPosition);
    t.Field("shakeTarget", &F::shakeTarget);
    t.Field("shakeInterval", &F::shakeInterval);
    t.Field("phaseEndTime", &F::phaseEndTime);
    t.Start(&F::InitFollower);
    t.Update(&F::FollowerUpdate);
    t.Method("StartFollowerDip", &F::StartFollowerDip);
}

}  // namespace sb
