#pragma once
// The follower over the vehicle, on FollowerObject (a child of PlayerObject in RunScene): it takes
// the vehicle's lateral position every frame, floats at half the vehicle's height plus 8.3, dips
// and tilts while the vehicle ducks under a low overhead structure, and shakes for 0.2 s when the
// vehicle crashes or makes a dash attack. Its collider also serves the road objects' hit flash.
//
// Positions are local to the parent (the player's run transform); times are game time, seconds.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "world/FlashTriggerSource.h"

namespace sb {

class RunDirector;
class VehicleBody;

class VehicleFollower : public FlashTriggerSource {
public:
    Handle<Transform> targetObject;   // scene data: the vehicle root
    Handle<VehicleBody> vehicleBody;  // set at start: the VehicleBody on targetObject
    Handle<Transform> target;         // set at start: targetObject
    Handle<Transform> ownTransform;   // set at start
    Handle<RunDirector> director;     // set at start: the RunDirector of DirectorObject
    bool routineRequest = false;      // scene data: the next frame clears it and shakes
    int phase = 0;                    // 0 follow, 1 dip, 2 recover
    int shakeAmplitude = 0;           // scene data: size of the shake offsets
    bool shaking = false;             // set for 0.2 s by FollowerRoutine
    float nextShakeTime = 0.0f;       // game time of the next shake target
    Vector3 basePosition;             // local position without the shake
    Vector3 shakenPosition;           // local position with the shake
    Vector3 shakeTarget;
    int shakeInterval = 0;      // scene data: hundredths of a second between shake targets
    float phaseEndTime = 0.0f;  // game time at which the dip or recover phase ends

    static constexpr float kFloatHeight = 8.3f;        // above half the vehicle's world height
    static constexpr float kRecoverPitch = 25.07452f;  // degrees, the follower's resting tilt

    // Starts the dip (unless the director's device class is 1).
    void StartFollowerDip();
    // Only creates the shake routine; the caller starts it on a component of its choice.
    Routine StartFollowerRoutine();
    // Per-frame message.
    void FollowerUpdate();
    // Start message.
    void InitFollower();
    HitBlinkTarget* FollowedVehicle() const override;

private:
    Routine FollowerRoutine();
};

}  // namespace sb
