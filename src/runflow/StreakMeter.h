#pragma once
// The HUD's streak meter: coins and pickups fill it, an overflow raises the streak stage. This
// declares what the player run and the vehicle use; the meter's update, popups and stage advance
// come with the streak meter's own issue.
#include "platform/core/Behaviour.h"

namespace sb {

class StreakMeter : public Behaviour {
public:
    // Meter points, 0 to 100.
    int meter = 0;
    // The HUD layout class, written by the HUD layout at the start of the run (2 on every device).
    int layoutClass = 0;

    // Each places the popup of its kind (1, 2 or 3) at the meter; built with the popups.
    void SpawnMeterPopup1();
    void SpawnMeterPopup2();
    void SpawnMeterPopup3();
    // Empties the meter, raises the streak stage (at most 4) and shows it; built with the meter.
    void AdvanceStreakStage();
};

}  // namespace sb
