#pragma once
// A loose debris piece thrown by a hit object: a small push in its own axes when it starts, then
// 4.5 s of flight, turning toward its direction of flight, before it is removed (at once when it
// falls below world height -7). The prefab carries a light rigid body, so the push shows.
//
// Clock: game time; Tick is invoked by name every 0.02 s from the start, so the turn and the low
// removal act during the flight.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector3.h"

namespace sb {

class VelocityAlignedDebris : public Behaviour {
public:
    Vector3 flightDirection;  // the body's velocity, normalised when longer than 1
    float turnRate = 0.0f;    // scene data: turn speed toward the flight direction, per second

    static constexpr float kTickInterval = 0.02f;
    static constexpr float kLifetime = 4.5f;      // seconds from the start
    static constexpr float kFloorHeight = -7.0f;  // world height below which the piece goes
    static constexpr float kPushScale = 0.00018f;

    // Invoked by name: the low removal and the turn toward the flight direction.
    void Tick();
    // Start message: returns DebrisStartRoutine.
    Routine DebrisStart();

private:
    Routine DebrisStartRoutine();
};

}  // namespace sb
