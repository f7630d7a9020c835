#include "world/TutorialHints.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

Routine TutorialHints::ShowTutorialStep(int /*stepId*/) {
    // Arranging the hint elements for the step comes with the hints.
    co_return;
}

SB_REGISTER_COMPONENT(TutorialHints) {}

}  // namespace sb
