#include "runflow/StreakMeter.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

void StreakMeter::SpawnMeterPopup1() {
    // Instantiates a kind-1 popup at the meter: comes with the streak meter's popups.
}

void StreakMeter::SpawnMeterPopup2() {
    // Instantiates a kind-2 popup at the meter: comes with the streak meter's popups.
}

void StreakMeter::SpawnMeterPopup3() {
    // Instantiates a kind-3 popup at the meter: comes with the streak meter's popups.
}

void StreakMeter::AdvanceStreakStage() {
    // Meter to 0, stage + 1 up to 4, then the stage routine of the bonus display: comes with the
    // streak meter.
}

SB_REGISTER_COMPONENT(StreakMeter) {
    t.Field("meter", &StreakMeter::meter);
    t.Field("layoutClass", &StreakMeter::layoutClass);
}

}  // namespace sb
