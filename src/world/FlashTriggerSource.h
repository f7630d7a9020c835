#pragma once
// The collider that sets off the road's flash objects (tagged FlashTriggerTag) belongs to the
// follower over the vehicle; a flash asks it for the vehicle body it follows. VehicleFollower is
// the one implementation.
#include "platform/core/Behaviour.h"

namespace sb {

class HitBlinkTarget;

class FlashTriggerSource : public Behaviour {
public:
    // The followed vehicle body, or null before the follower's start found it.
    virtual HitBlinkTarget* FollowedVehicle() const = 0;
};

}  // namespace sb
