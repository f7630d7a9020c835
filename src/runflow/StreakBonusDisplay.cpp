#include "runflow/StreakBonusDisplay.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

Routine StreakBonusDisplay::ShowStreakStage() {
    // The stage objects, the bonus points and the stage cue come with the display.
    co_return;
}

Routine StreakBonusDisplay::ShowDistanceMilestone() {
    // The milestone text and its slide come with the display.
    co_return;
}

SB_REGISTER_COMPONENT(StreakBonusDisplay) {
    t.Field("stage", &StreakBonusDisplay::stage);
    t.Field("milestoneValue", &StreakBonusDisplay::milestoneValue);
}

}  // namespace sb
