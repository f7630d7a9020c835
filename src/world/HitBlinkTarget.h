#pragma once
// What the road's hit objects and flash objects need of the vehicle body: its hit blink, run as
// a routine of the object that was hit, and whether it ducks. VehicleBody (on PlayerChildName) is
// the one implementation; the road objects find it with GetComponent<HitBlinkTarget>(), so they
// need no include of the run's own headers.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace sb {

class HitBlinkTarget : public Behaviour {
public:
    // Only creates the blink routine; the caller starts it on a component of its choice.
    virtual Routine StartHitBlink() = 0;
    virtual bool IsDucking() const = 0;
};

}  // namespace sb
