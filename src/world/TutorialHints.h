#pragma once
// The tutorial hint elements on HintsObject. This declares what the director and the hint
// starters use; the hint elements and their layouts come with the hints' own issue.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace sb {

class TutorialHints : public Behaviour {
public:
    // Shows the hint step `stepId` (1 to 10, 15, 16; 20 shows for 3.5 s; other ids do nothing).
    // The caller starts and owns the routine. Built with the hints.
    Routine ShowTutorialStep(int stepId);
};

}  // namespace sb
