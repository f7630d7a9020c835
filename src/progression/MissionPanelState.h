#pragma once
// A companion of the missions screens: at its scene's start it reads the open daily mission
// (row and target of DailyMissionStep) and whether its window is open, and loads the mission
// table only while it is open. Nothing reads its fields but the scene's own screens. It starts
// after the MissionManager of its object (kExecutionOrder), which stores the dates and the step
// when they are missing.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "progression/MissionTable.h"

namespace sb {

class MissionPanelState : public Behaviour {
public:
    static constexpr int kExecutionOrder = 100;  // after MissionManager (0)

    bool windowOpen = false;  // now - DailyMissionsDate > 12 hours
    int dailyRow = 0;
    int dailyTarget = 0;

    // Start message.
    void ReadPanelState();

    const MissionTable& missionTable() const { return missionTable_; }
    const std::vector<std::string>& missionTableLines() const { return missionTable_.lines(); }

private:
    MissionTable missionTable_;
};

}  // namespace sb
