#pragma once
// The daily and weekly mission sets drawn from the mission table (MissionTable): their dates,
// the refresh of expired sets when the manager's scene starts, and the completion and payment
// the missions list asks for. It sits on the object of the missions list in every scene that
// shows mission rows. All lasting state is in the store; nothing here saves (the writes reach
// the file with the game's next save).
//
// The daily set has five missions that open one after another: the open one (DailyMissionStep)
// counts runs and can be completed while now - R > 12 hours, R being DailyMissionsDate. A fresh
// set has R = now - 12 hours (open at once); a completion sets R = now (the next mission opens
// 12 hours later); a set is replaced at a start 36 hours or more after R. Completing missions 1
// to 4 pays 250 × step coins; the fifth stamps the first unstamped mission day of fourteen, or
// pays 1250 once all are stamped, and a new set is drawn. The weekly set has three missions open
// together, paid 1500, 2500 and 6000 coins once each, and is replaced at a start 167 hours or
// more after its pick (WeeklyMissionsDate).
//
// Times are the engine's wall clock (local date and time); random draws are the engine's.
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/DateTime.h"
#include "progression/MissionTable.h"

namespace sb {

class MissionManager : public Behaviour {
public:
    static constexpr int32_t kDailyRewardPerStep = 250;
    static constexpr int32_t kWeeklyRewards[] = {1500, 2500, 6000};  // slots 1, 2, 3

    // Scene data: the daily expiry test runs only while this is set.
    bool refreshDaily = true;
    // Scene data: when set, the start leaves the refresh (MissionRefreshCheck) to the missions
    // list on the same object, which calls it once it has paid the run's reached targets, so a
    // replaced set never discards a reward that was earned.
    bool refreshAfterSettle = false;
    // R and W as parsed or last written.
    DateTime dailyReference;
    DateTime weeklyReference;
    // The open daily step; always the stored DailyMissionStep.
    int dailyStep = 0;

    void ClearDailyStats();
    void ClearWeeklyStats();
    // A new weekly set: rows, targets 5i × base or 5i × (base - step), paid flags 0, W = now,
    // statistics cleared.
    void PickWeeklyMissions();
    // A new daily set: rows, targets i × base or i × (base - step), the mission day, step 1,
    // R = now, statistics cleared. Callers that want the set open at once set R = now - 12 h.
    void PickMissions();
    void LoadMissionTable();
    // Pays weekly slot 1..3 and sets its paid flag; another slot only sets its flag.
    void PayMissionReward(int slot);
    // Completes the open daily mission (the missions list checked its target and window).
    void CompleteDailyMission();
    // The mission day, then the daily and weekly expiry.
    void MissionRefreshCheck();
    // Start message: the table, the stored dates (drawing sets that have none), the refresh.
    void InitMissionState();

    const MissionTable& missionTable() const { return missionTable_; }
    const std::vector<std::string>& missionTableLines() const { return missionTable_.lines(); }
    std::string dailyReferenceText() const { return dailyReference.ToStoredString(); }
    std::string weeklyReferenceText() const { return weeklyReference.ToStoredString(); }

private:
    // The first mission day 1..14 not yet stamped; 0 when all are.
    int FirstOpenMissionDay();
    // R = now - 12 hours: a fresh daily set that is open at once.
    void OpenDailySetNow();
    void SetDailyReference(DateTime when);

    MissionTable missionTable_;
};

}  // namespace sb
