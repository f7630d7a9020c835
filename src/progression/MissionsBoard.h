#pragma once
// The board of the missions scene, on its main camera object: five daily mission slots, three
// weekly slots, the panel of the daily mission open now, the countdowns of the daily 12-hour
// wait and of the 7-day weekly period, and the picture of the current mission day. It reads the
// mission state the MissionManager keeps in the store and writes no key.
//
// The board starts after the scene's MissionManager (kExecutionOrder), whose start stores the
// dates and the daily step when they are missing, so it always sees a drawn set. A date that is
// still missing or malformed reads as "no date": the clock is shown, the timers stay empty and
// the daily mission waits.
//
// BoardCountdownTick runs at start and then once a second of game time (invoked by name): the
// clock, the countdown texts and the daily state (1 waiting, 2 open). When the daily wait ends
// while the board is shown (state 1 to 2) the slots are built again; each build clones new done
// markers. The daily countdown runs on below zero with a minus sign. Dates are the engine's wall
// clock (local date and time).
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/TimeSpan.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture.h"
#include "progression/MissionTable.h"

namespace sb {

class TextMesh;

class MissionsBoard : public Behaviour {
public:
    static constexpr int kExecutionOrder = 100;  // after MissionManager (0)
    static constexpr int kTargetFrameRate = 60;
    static constexpr float kRequestedPageX = 200.0f;  // main camera x for MissionsPageRequest 1
    static constexpr Vector3 kDoneMarkerOffset{0.0f, 0.2f, -0.3f};  // world units over a slot
    static constexpr int kDaySlot = 5;          // the daily slot that shows the day's picture
    static constexpr int kNextPicturePart = 5;  // the waiting part that shows the next mission

    enum DailyState : int { kBeforeFirstTick = 0, kWaiting = 1, kOpen = 2 };

    Handle<Transform> boardRoot;  // parent of the four texts; moved to the view's top-left
    Handle<Transform> doneMarkerPrefab;
    Handle<TextMesh> clockText;             // BoardClockChild
    Handle<TextMesh> dateText;              // BoardDateChild
    Handle<TextMesh> countdownText;         // BoardCountdownChild
    Handle<TextMesh> stateText;             // BoardStateChild
    std::vector<std::string> missionTable;  // the table's lines, for the dump
    std::shared_ptr<Texture> dayTexture;
    Handle<Transform> dailyTimerText;             // carries a TextMesh
    Handle<Transform> weeklyTimerText;            // carries a TextMesh
    std::vector<Handle<Transform>> dailySlots;    // in step order; label child SlotLabelChild
    std::vector<Handle<Transform>> weeklySlots;   // SlotLabelChild and a gauge GaugeChildName
    std::vector<Handle<Transform>> waitingParts;  // shown while the daily mission waits
    Handle<Transform> currentMissionPanel;        // ProgressTextChild, DescriptionTextChild, gauge
    int dailyState = kBeforeFirstTick;

    // Start message.
    void InitMissionsBoard();
    // Invoked by name every second, and once directly at start.
    void BoardCountdownTick();

    // A span's standard text up to the first SpanCutSeparator: hh:mm:ss under a day (the
    // fraction dropped), the whole days from a day on; a minus sign is kept.
    static std::string CutSpan(TimeSpan span);
    // The texture pair of mission day `day`; day 9 has the board's own pair, a day outside
    // 1..14 the pair of day 1.
    static std::string_view DayTextureA(int day);
    static std::string_view DayTextureB(int day);

private:
    void PanToRequestedPage();
    void ReadBoardMissionTable();
    void BuildBoardRows();
    void LoadBoardDayTexture();

    void BuildDailySlots(int step);
    void BuildWeeklySlots();
    void ShowWaitingParts(int step);
    void ShowOpenMission(int step);
    // A done marker over `slot`, not parented.
    void MarkDone(const Transform& slot);
    // The statistic a table row counts (daily or weekly); 0 for "no mission".
    int32_t StatValue(int row, bool daily) const;
    // The 3D text of `object`'s child `child`; null (logged) when either is missing.
    TextMesh* ChildText(const Transform* object, std::string_view child);

    MissionTable table_;
};

}  // namespace sb
