/*
 * Draws mission sets into the preference store and replaces them as they are completed or expire.
 * InitMissionState runs first: it loads the table, takes both reference dates from the store or
 * draws new sets, then reads the step and, unless refreshAfterSettle is set, ends in
 * MissionRefreshCheck. The dates and the step live in fields as well as in the store, and a change
 * has to reach both, because the age tests and the daily reward read the fields while other
 * readers use the store.
 */
#include "progression/MissionManager.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WallClock.h"
#include "progression/MissionWindow.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

// multiple × base, lowered by multiple × step on a draw of -1 (Random(-1, 1) gives -1 or 0).
int32_t DrawTarget(Random& random, const MissionTable::Mission& mission, int multiple) {
    // The draw is widened to 64 bits so that the products cannot overflow before SaturateToInt
    // clamps the target. With base 100, step 20 and multiple 3, a draw of 0 gives 300 and a draw
    // of -1 gives 300 - 60 = 240.
    const int64_t lower = random.Range(-1, 1);
    const int64_t target = int64_t{multiple} * mission.base + lower * multiple * mission.step;
    return Mathf::SaturateToInt(static_cast<double>(target));
}

}  // namespace

void MissionManager::LoadMissionTable() {
    missionTable_ = MissionTable::Load(content(), log());
}

void MissionManager::ClearDailyStats() {
    // The local variable hides the member function of the same name, so the call needs this->
    // here.
    PrefAccess prefs(this->prefs());
    for (const PrefKey& key : keys::DailyStats)
        prefs.SetInt(key, 0);
}

void MissionManager::ClearWeeklyStats() {
    PrefAccess prefs(this->prefs());
    for (const PrefKey& key : keys::WeeklyStats)
        prefs.SetInt(key, 0);
}

// The scan restarts at day 1, so a gap is filled before later days: with days 1, 2 and 4 stamped
// it returns 3.
int MissionManager::FirstOpenMissionDay() {
    PrefAccess prefs(this->prefs());
    for (int day = 1; day <= keys::kMissionDays; ++day)
        if (prefs.GetInt(keys::MissionDayDone, day) == 0) return day;
    return 0;
}

void MissionManager::SetDailyReference(DateTime when) {
    dailyReference = when;
    PrefAccess(prefs()).SetDate(keys::DailyMissionsDate, when);
}

// DailyOpen compares strictly, so the window opens as soon as the clock moves past this instant.
// The earlier reference also counts towards expiry: the 36 hours are used up 24 hours after the
// draw.
void MissionManager::OpenDailySetNow() {
    SetDailyReference(clock().Now() - MissionWindow::kDailyOpensAfter);
}

void MissionManager::PickMissions() {
    PrefAccess prefs(this->prefs());
    // Only the row of the slot just before is avoided, so slots 1 and 3 may hold the same mission.
    // The first slot has nothing to avoid.
    int previous = 0;
    for (int slot = 1; slot <= keys::kDailySlots; ++slot) {
        const int row = missionTable_.DrawRow(random(), previous);
        const MissionTable::Mission* mission = missionTable_.Row(row);
        const int32_t target = mission ? DrawTarget(random(), *mission, slot) : 0;
        prefs.SetInt(keys::DailyMissionRow, slot, row);
        prefs.SetInt(keys::DailyMissionTarget, slot, target);
        if (mission) {
            log().Info("Daily mission {}: {}, target {}", slot, mission->text, target);
        } else {
            log().Error("Daily mission {}: the mission table has no mission to draw", slot);
        }
        previous = row;
    }
    prefs.SetInt(keys::MissionDay, FirstOpenMissionDay());
    dailyStep = 1;
    prefs.SetInt(keys::DailyMissionStep, dailyStep);
    SetDailyReference(clock().Now());
    ClearDailyStats();
}

void MissionManager::PickWeeklyMissions() {
    PrefAccess prefs(this->prefs());
    int previous = 0;
    for (int slot = 1; slot <= keys::kWeeklySlots; ++slot) {
        const int row = missionTable_.DrawRow(random(), previous);
        const MissionTable::Mission* mission = missionTable_.Row(row);
        // Weekly multiples are 5, 10 and 15: with base 100 and step 20, slot 2 asks for 1000 or
        // 800.
        const int32_t target = mission ? DrawTarget(random(), *mission, 5 * slot) : 0;
        prefs.SetInt(keys::WeeklyMissionRow, slot, row);
        prefs.SetInt(keys::WeeklyMissionTarget, slot, target);
        prefs.SetInt(keys::WeeklyMissionPaid, slot, 0);
        if (mission) {
            log().Info("Weekly mission {}: {}, target {}", slot, mission->text, target);
        } else {
            log().Error("Weekly mission {}: the mission table has no mission to draw", slot);
        }
        previous = row;
    }
    weeklyReference = clock().Now();
    prefs.SetDate(keys::WeeklyMissionsDate, weeklyReference);
    ClearWeeklyStats();
}

void MissionManager::InitMissionState() {
    LoadMissionTable();
    PrefAccess prefs(this->prefs());

    // A missing or malformed date is "no date": a new set is drawn.
    if (std::optional<DateTime> daily = prefs.GetDate(keys::DailyMissionsDate)) {
        dailyReference = *daily;
    } else {
        if (prefs.GetText(keys::DailyMissionsDate).size() >= 2)
            log().Warning("DailyMissionsDate is not a stored date; a new daily set is drawn");
        PickMissions();
        OpenDailySetNow();
    }
    if (std::optional<DateTime> weekly = prefs.GetDate(keys::WeeklyMissionsDate)) {
        weeklyReference = *weekly;
    } else {
        if (prefs.GetText(keys::WeeklyMissionsDate).size() >= 2)
            log().Warning("WeeklyMissionsDate is not a stored date; a new weekly set is drawn");
        PickWeeklyMissions();
    }
    // Read after the branches above, since PickMissions may just have set the stored step to 1.
    dailyStep = prefs.GetInt(keys::DailyMissionStep);
    if (!refreshAfterSettle) MissionRefreshCheck();
}

void MissionManager::MissionRefreshCheck() {
    PrefAccess prefs(this->prefs());
    const DateTime now = clock().Now();
    // A reference later than the clock gives a negative age, which is below both limits, so the
    // set is kept.
    const TimeSpan dailyAge = now - dailyReference;
    const TimeSpan weeklyAge = now - weeklyReference;

    const int day = prefs.GetChecked(keys::MissionDay);
    if (day != 0 && prefs.GetInt(keys::MissionDayDone, day) == 1) {
        const int next = FirstOpenMissionDay();
        prefs.SetInt(keys::MissionDay, next);
        log().Info("Mission day {} is done; the mission day is now {}", day, next);
    }

    if (refreshDaily) {
        if (dailyAge < MissionWindow::kDailyExpiresAfter) {
            log().Info("Daily set kept: {} left, step {}",
                       (MissionWindow::kDailyExpiresAfter - dailyAge).ToString(), dailyStep);
        } else {
            log().Info("Daily set expired after {}; a new set is drawn", dailyAge.ToString());
            PickMissions();
            // Has to follow PickMissions, which writes R = now and would undo the earlier
            // reference.
            OpenDailySetNow();
        }
    }

    if (weeklyAge < MissionWindow::kWeeklyExpiresAfter) {
        log().Info("Weekly set kept: {} left",
                   (MissionWindow::kWeeklyExpiresAfter - weeklyAge).ToString());
    } else {
        log().Info("Weekly set expired after {}; a new set is drawn", weeklyAge.ToString());
        PickWeeklyMissions();
    }
}

void MissionManager::CompleteDailyMission() {
    // Step 0, the field's value before the start has run, is among those turned away here; nothing
    // is paid or advanced.
    if (!keys::DailyMissionRow.Contains(dailyStep)) {
        log().Warning("No open daily mission to complete (step {})", dailyStep);
        return;
    }
    PrefAccess prefs(this->prefs());
    const int day = prefs.GetChecked(keys::MissionDay);
    if (dailyStep == keys::kDailySlots && day != 0) {
        prefs.SetInt(keys::MissionDayDone, day, 1);
        log().Info("Mission day {} stamped", day);
    } else {
        prefs.Add(keys::CoinBalance, kDailyRewardPerStep * dailyStep);
    }
    ++dailyStep;
    prefs.SetInt(keys::DailyMissionStep, dailyStep);
    SetDailyReference(clock().Now());
    ClearDailyStats();
    // After the fifth mission the step is 6 until PickMissions sets it back to 1. The day is
    // stamped above first, so that the new set gets the next open day. R stays at now here, so the
    // new set's first mission also waits 12 hours.
    if (dailyStep > keys::kDailySlots) PickMissions();
}

void MissionManager::PayMissionReward(int slot) {
    PrefAccess prefs(this->prefs());
    prefs.SetInt(keys::WeeklyMissionPaid, slot, 1);
    // Guards the array index: slot 1 reads kWeeklyRewards[0]. The paid flag is not consulted, so
    // callers must test it before they call.
    if (keys::WeeklyMissionPaid.Contains(slot))
        prefs.Add(keys::CoinBalance, kWeeklyRewards[slot - 1]);
}

SB_REGISTER_COMPONENT(MissionManager) {
    using M = MissionManager;
    t.ReadOnly("missionTable", &M::missionTableLines);
    t.Field("refreshDaily", &M::refreshDaily);
    t.Field("refreshAfterSettle", &M::refreshAfterSettle);
    t.ReadOnly("dailyReference", &M::dailyReferenceText);
    t.ReadOnly("weeklyReference", &M::weeklyReferenceText);
    t.Field("dailyStep", &M::dailyStep);
    t.Start(&M::InitMissionState);
    t.Method("CompleteDailyMission", &M::CompleteDailyMission);
    t.Method("PayMissionReward", &M::PayMissionReward);
}

}  // namespace sb
