#pragma once
// A one-shot roadside prop spawner carried by a plain straight's extra object. The tile spawner
// that places it sets `longRange` once the run has passed distance 2000, before the spawner's own
// start message, so the prop draw sees it. The draw and the placement come with the props.
#include "platform/core/Behaviour.h"

namespace sb {

class RandomDelaySpawner : public Behaviour {
public:
    bool longRange = false;  // draw from the long list
};

}  // namespace sb
