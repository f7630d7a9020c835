/*
 * Takes one snapshot of the open daily mission at the scene's start; nothing here updates it
 * later, so windowOpen stays false if the window opens while the scene runs.
 */
#include "progression/MissionPanelState.h"

#include "platform/core/TypeRegistry.h"
#include "platform/core/WallClock.h"
#include "progression/MissionWindow.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

void MissionPanelState::ReadPanelState() {
    PrefAccess prefs(this->prefs());
    const int step = prefs.GetInt(keys::DailyMissionStep);
    dailyRow = prefs.GetInt(keys::DailyMissionRow, step);
    dailyTarget = prefs.GetInt(keys::DailyMissionTarget, step);
    windowOpen = MissionWindow::DailyOpen(prefs, clock().Now());
    // With the window closed the table stays empty and missionTableLines gives no lines, though
    // the row and target above are filled.
    if (windowOpen) missionTable_ = MissionTable::Load(content(), log());
}

SB_REGISTER_COMPONENT(MissionPanelState) {
    using M = MissionPanelState;
    t.ReadOnly("missionTable", &M::missionTableLines);
    t.Field("windowOpen", &M::windowOpen);
    t.Field("dailyRow", &M::dailyRow);
    t.Field("dailyTarget", &M::dailyTarget);
    t.ExecutionOrder(M::kExecutionOrder);
    t.Start(&M::ReadPanelState);
}

}  // namespace sb
