#pragma once
// A power-up carrier on the road: the child PowerUpCarrierChild (also its tag) of a carrier
// container. The vehicle's contacts read its type when they pick it up. This declares what the
// vehicle reads; the carrier's looks, motion and magnet pull come with the carriers' own issue.
#include "platform/core/Behaviour.h"

namespace sb {

class PowerUpCarrier : public Behaviour {
public:
    // 1 speed, 2 shield, 3 magnet, 4 coin bonus.
    int powerUpType = 0;
};

}  // namespace sb
