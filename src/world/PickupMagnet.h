#pragma once
// The pickup magnet power-up, on the magnet prefab that the player run attaches to the vehicle
// root for the power-up's time. The prefab also carries the pull range (a trigger on the vehicle's
// body, so its contacts reach this object only), an audio source with the looped magnet sound and
// the three spinning parts.
//
// Clock: game time; Tick runs every 0.025 s and SlowTick every 0.5 s (invoked by name, first call
// at once); the pull runs in the trigger-stay reports of every physics step.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class Collider;

class PickupMagnet : public Behaviour {
public:
    Handle<Transform> spinPartA;  // +5 degrees about local y per Tick
    Handle<Transform> spinPartB;  // -5 degrees per Tick
    Handle<Transform> spinPartC;  // +5 degrees per Tick
    float pullFactor = 0.0f;      // pull strength of the latest pulled pickup

    static constexpr float kTickInterval = 0.025f;
    static constexpr float kSlowTickInterval = 0.5f;

    void Tick();
    // Applies the sound setting again, so a change takes effect within 0.5 s.
    void SlowTick();
    // Trigger-stay report: pulls a pickup toward the magnet and hides it once close.
    void MagnetPull(Collider& other);
    // Start message: the sound setting, then the two invoked ticks.
    void InitMagnet();

    // The pull strength at a squared distance: 3 at the magnet, falling linearly in the squared
    // distance to 0.1 at 250 and beyond.
    static float PullFactorAt(float squaredDistance);

private:
    void ApplySoundSetting();
};

}  // namespace sb
