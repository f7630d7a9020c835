/*
 * Moves the run camera by a mode number that is read every frame: sitting on the target, drifting
 * off, or easing back to it. The crash and the slow-motion shot only write the mode, its start
 * time and the drift speed; the per-frame update turns these into movement. The shot steps through
 * its modes with timed waits and also sets the engine's time scale, which the update raises during
 * the return.
 */
#include "run/ChaseCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "run/PlayerRunController.h"

namespace sb {

float ChaseCamera::ShotTimeScale(float realSeconds) {
    // The scale is 0.55 after 2 real seconds and would be 1 after 4. The return's 2 game seconds
    // pass in about 3.8 real seconds, so the routine's final step to 1 is a small one.
    return Mathf::Lerp(kShotTimeScale, 1.0f, realSeconds * kTimeScaleRise);
}

void ChaseCamera::InitChaseCamera() {
    if (Transform* p = playerObject.get())
        player = p->gameObject().GetComponent<PlayerRunController>();
}

void ChaseCamera::StartDrift() {
    driftSpeed = player ? player->speed : 0.0f;
    mode = kFastDrift;
    modeTime = time().time();
}

Routine ChaseCamera::StartSlowMotionShot() {
    return SlowMotionShotRoutine();
}

Routine ChaseCamera::SlowMotionShotRoutine() {
    // The routine may run on another component's behaviour: the camera is re-checked after each
    // wait, and the time scale goes back to 1 even when the camera went meanwhile.
    Time& clock = time();
    Handle<ChaseCamera> self(this);
    mode = kSlowDrift;
    modeTime = clock.time();
    driftSpeed = player ? player->speed : 0.0f;
    co_await WaitForSeconds(kShotDriftSeconds);
    // Leaving here needs no reset, because the time scale has not been touched yet.
    if (!self) co_return;
    realStartTime = clock.realtimeSinceStartup();
    modeTime = clock.time();
    clock.setTimeScale(kShotTimeScale);
    mode = kSlowReturn;
    co_await WaitForSeconds(kShotReturnSeconds);
    clock.setTimeScale(1.0f);
    if (self) self->mode = kAttached;
}

void ChaseCamera::Drift(float rate) {
    // Falls in a straight line from the starting speed. At rate 1 a quarter is left when the
    // shot's drift ends after 0.75 s; at rate 2 the camera rests after 0.5 s.
    progress = Mathf::Lerp(driftSpeed, 0.0f, (time().time() - modeTime) * rate);
    transform().Translate(Vector3(0.0f, 0.4f, 1.0f) * (progress * time().smoothDeltaTime()));
}

void ChaseCamera::CameraModesUpdate() {
    Transform& self = transform();
    Transform* goal = target.get();
    switch (mode) {
        case kAttached:
            if (goal) {
                self.setPosition(goal->position());
                self.setRotation(goal->rotation());
            }
            break;
        case kSlowDrift:
            Drift(1.0f);
            break;
        case kSlowReturn:
            // The fraction is 1 after two thirds of a game second; from then on the camera is
            // exactly on the goal. As each frame starts from the current pose, it closes in faster
            // than the fraction alone suggests.
            progress = Mathf::Lerp(0.0f, 1.0f, (time().time() - modeTime) * 1.5f);
            if (goal) {
                self.setPosition(Vector3::Lerp(self.position(), goal->position(), progress));
                self.setEulerAngles(
                    Vector3::Slerp(self.eulerAngles(), goal->eulerAngles(), progress));
            }
            time().setTimeScale(ShotTimeScale(time().realtimeSinceStartup() - realStartTime));
            break;
        case kFastDrift:
            Drift(2.0f);
            break;
        default:
            break;
    }
    // Runs after every mode, so a target below kMinHeight lifts the camera off it as well.
    Vector3 position = self.position();
    if (position.y < kMinHeight) {
        position.y = kMinHeight;
        self.setPosition(position);
    }
}

SB_REGISTER_COMPONENT(ChaseCamera) {
    t.Field("target", &ChaseCamera::target);
    t.Field("playerObject", &ChaseCamera::playerObject);
    t.Field("player", &ChaseCamera::player);
    t.Field("mode", &ChaseCamera::mode);
    t.Field("modeTime", &ChaseCamera::modeTime);
    t.Field("realStartTime", &ChaseCamera::realStartTime);
    t.Field("progress", &ChaseCamera::progress);
    t.Field("driftSpeed", &ChaseCamera::driftSpeed);
    t.Start(&ChaseCamera::InitChaseCamera);
    t.Update(&ChaseCamera::CameraModesUpdate);
    t.Method("StartDrift", &ChaseCamera::StartDrift);
}

}  // namespace sb
