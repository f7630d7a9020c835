#pragma once
// The three rider figures that accompany the vehicle at the start of a run, on the rider group
// under PlayerObject in RunScene. At start each rider takes one of two looks and may be mirrored;
// the group rides 3.6 units above the vehicle's last landing height and follows 0.3 of its
// sideways offset; 2.7 s after the start it drops back for 2 s and is then hidden for the rest of
// the run. Launch, land, bring back and drop are offered for callers of the future: nothing calls
// them during a run.
//
// Positions: x (along the road) and z (sideways) are local to the group's parent, the player's
// run transform; the height is a world height. Times are game time, seconds.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class Renderer;
class VehicleBody;

class VehicleRiders : public Behaviour {
public:
    static constexpr float kRideHeight = 3.6f;       // above VehicleBody.groundHeight
    static constexpr float kSideShare = 0.3f;        // of the vehicle's local z
    static constexpr float kDroppedBackX = -5.0f;    // local x when dropped back
    static constexpr float kLaunchSpeed = 23.5f;     // units/s up, as the vehicle's jump
    static constexpr float kShowSeconds = 2.7f;      // from the start to the drop-back
    static constexpr float kDropBackSeconds = 2.0f;  // from the drop-back to hidden

    Handle<Transform> riderA;  // scene data: each has an Animation and a child RiderPartChild
    Handle<Transform> riderB;
    Handle<Transform> riderC;
    Handle<Renderer> riderPropA;  // scene data: hidden in the rider's second look
    Handle<Renderer> riderPropB;
    Handle<Renderer> riderPropC;
    Handle<Transform> vehicleBodyTransform;  // scene data: the vehicle root
    Handle<VehicleBody> vehicleBody;         // set at start
    bool ridersActive = true;  // the per-frame follow and the launch act only while set
    bool launched = false;     // in the air under gravity after a launch
    int followMode = 0;        // 0 follow, 1 coming back (to x 0), 2 dropping back (to x -5)
    bool followZone = false;   // scene data: mode 0 drops back inside a zone volume

    Routine DropRiders();
    Routine BringRidersBack();
    Routine SendRidersAway();
    void LandRiders();
    Routine LaunchRiders();
    // Per-frame message.
    void RidersUpdate();
    // Start message.
    Routine RidersStart();

private:
    Routine RidersStartRoutine();
    Routine SendRidersAwayRoutine();
    Routine BringRidersBackRoutine();
    Routine DropRidersRoutine();
    Routine LaunchRidersRoutine();

    // Switches the riders' Animation components and RiderPartChild renderers on or off.
    void ShowRiders(bool on);
    // Gravity and the collider of the group's own body (its launch physics).
    void SetLaunchPhysics(bool on);
    // The group's vertical velocity set to `vy`, x and z kept.
    void SetVerticalVelocity(float vy);
};

}  // namespace sb
