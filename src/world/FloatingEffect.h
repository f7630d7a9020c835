#pragma once
// A small effect that drifts near its start point for 3 s with a random tint and size, facing the
// camera and bobbing, then flies to the position EffectTargetObject has at that moment; once
// within squared distance 20 of it, it enlarges the target by a fifth of its own size and removes
// itself. Each frame eases every coordinate from where it is toward the target, so it arrives at
// the latest 10 s into a phase.
//
// Clock: game time. Without EffectTargetObject it removes itself when the flight would begin;
// without MainCameraObject it does not turn.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace sb {

class FloatingEffect : public Behaviour {
public:
    Handle<Transform> cameraTransform;      // MainCameraObject's, found at the start
    Handle<Transform> goalTransform;        // EffectTargetObject's, found when the flight begins
    Vector3 driftTarget = Vector3::zero();  // the point it moves toward
    float phaseStartTime = 0.0f;            // game time at which the current phase began
    float bobOffset = 0.0f;                 // random offset of the vertical bob
    int floatPhase = 0;                     // 0 before the start, 1 drifting, 2 flying

    static constexpr float kDriftTime = 3.0f;  // seconds of game time in phase 1
    static constexpr float kEaseRate = 0.1f;   // ease parameter per second of a phase
    static constexpr float kArrivalSqrDistance = 20.0f;
    static constexpr float kGoalGrowth = 0.2f;  // share of its own scale the goal gains

    // Per frame: the turn to the camera, the eased move and the bob, the arrival.
    void FloatUpdate();
    // Start message: returns FloatRoutine.
    Routine StartFloat();

private:
    Routine FloatRoutine();
};

}  // namespace sb
