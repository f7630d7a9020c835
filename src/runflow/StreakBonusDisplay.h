#pragma once
// The HUD's streak stage and distance milestone display on StreakDisplayObject. This declares
// what the player run and the vehicle use; the stage objects, bonus texts and the milestone
// slide come with the display's own issue.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace sb {

class StreakBonusDisplay : public Behaviour {
public:
    // Current streak stage, 0 to 4.
    int stage = 0;
    // The distance milestone to show next, written just before ShowDistanceMilestone.
    int milestoneValue = 0;

    // Shows `stage` for 1 s (stage 0 resets the display), adding the stage's score bonus. The
    // caller starts the routine on its own behaviour. Built with the display.
    Routine ShowStreakStage();
    // Slides `milestoneValue` in and out again. The caller starts the routine. Built with the
    // display.
    Routine ShowDistanceMilestone();
};

}  // namespace sb
