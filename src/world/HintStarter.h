#pragma once
// A one-shot tutorial hint on a road tile or in a scene: the tile spawner that places it writes
// the hint step before the starter's own start message runs. Showing the step comes with the
// hints.
#include "platform/core/Behaviour.h"

namespace sb {

class HintStarter : public Behaviour {
public:
    int stepId = 0;  // the tutorial step to show
};

}  // namespace sb
