#pragma once
// A one-shot tutorial hint on a road tile or in a scene: at its start it shows step `stepId`
// through the TutorialHints on HintsObject and removes its own object (gone at the end of that
// frame). The tile spawner that places it writes the step before the start message runs.
#include "platform/core/Behaviour.h"

namespace sb {

class HintStarter : public Behaviour {
public:
    int stepId = 0;  // the tutorial step to show

    // Start message.
    void StartHint();
};

}  // namespace sb
