#pragma once
// One particle of the streak meter: starts at the meter's empty end (local z 1.08 in the frame of
// ParticleParentObject) and drifts toward z 0.19; it is removed once it passes its meter's
// particle limit (just above the fill mark) or after 15.75 s of game time.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace sb {

class StreakMeter;

class StreakMeterParticle : public Behaviour {
public:
    static constexpr float kLifetime = 15.75f;  // seconds of game time
    static constexpr float kStartZ = 1.08f;
    static constexpr float kDriftTargetZ = 0.19f;

    Handle<StreakMeter> owner;  // the meter that made it, set before activation
    float size = 0.0f;          // uniform local scale, drawn at start

    // Start message: the particle's life routine.
    Routine StartParticleLife();
    // Invoked by name every 0.05 s (the first 0.1 s after the start).
    void StepAnimation();

private:
    Routine ParticleLifeRoutine();
};

}  // namespace sb
