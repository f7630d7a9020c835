#pragma once
// The run camera on MainCameraObject. Normally it sits exactly on `target`, a pose carried by the
// player object. After a knockdown crash it drifts away forward and a little up and comes to rest
// (StartDrift); for a respawn it runs the slow-motion shot: a short drift, then a return to the
// target while the engine's time scale eases from 0.1 back to 1 on real time. The camera never
// goes below world height kMinHeight.
//
// Clocks: the modes and the shot's waits run on game time; the time-scale ease runs on real time
// (Time::realtimeSinceStartup), so it still rises while the game clock crawls. The shot is the
// only writer of the time scale here, and it always ends with the scale at 1. While the shot runs
// (ShotRunning) the run flow refuses pause taps, as it does while crashed, so the camera never
// drives the time scale behind a pause screen.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class PlayerRunController;

class ChaseCamera : public Behaviour {
public:
    // Fields in declaration order.
    Handle<Transform> target;            // scene data: the camera's target pose
    Handle<Transform> playerObject;      // scene data: the player object
    Handle<PlayerRunController> player;  // set at start: the controller on playerObject
    int mode = kAttached;
    float modeTime = 0.0f;       // game time at which the current mode began
    float realStartTime = 0.0f;  // real time at which the slow return began
    float progress = 0.0f;       // drift speed of this frame (drifts) or return fraction (return)
    float driftSpeed = 0.0f;     // the player's speed when the drift began

    static constexpr int kAttached = 0;
    static constexpr int kSlowDrift = 1;
    static constexpr int kSlowReturn = 2;
    static constexpr int kFastDrift = 3;
    static constexpr float kMinHeight = 5.5f;
    static constexpr float kShotDriftSeconds = 0.75f;  // game time
    static constexpr float kShotReturnSeconds = 2.0f;  // game time
    static constexpr float kShotTimeScale = 0.1f;      // at the start of the return
    static constexpr float kTimeScaleRise = 0.25f;     // of the way to 1 per real second

    // The time scale of the slow return, `realSeconds` of real time after it began.
    static float ShotTimeScale(float realSeconds);

    // The knockdown crash: a fast drift from the player's current speed; stays at rest after.
    void StartDrift();
    // Returns the slow-motion shot (the respawn starts it on its own behaviour).
    Routine StartSlowMotionShot();
    // Per-frame message: the current mode's move, then the height floor.
    void CameraModesUpdate();
    // Start message.
    void InitChaseCamera();

    Routine SlowMotionShotRoutine();

    // The slow-motion shot is under way (its drift or its slow return).
    bool ShotRunning() const { return mode == kSlowDrift || mode == kSlowReturn; }

private:
    void Drift(float rate);
};

}  // namespace sb
