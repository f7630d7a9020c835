#pragma once
// The panel of reward rows that follows a run, on MissionsListObject next to its MissionManager.
// The results screen instantiates the panel and starts the routine of BuildMissionRows. One frame
// later (the manager has started) the routine settles the run: the open daily mission and the
// weekly missions whose statistic reached the target are paid through the manager, the
// manager's window refresh runs only after that (so a reached target is paid, never discarded
// by a replaced set), and the store is saved at once when anything was paid. Then one row per
// paid mission and per achievement earned this run is stacked downwards in `rows`, and two
// fixed preview rows show what is open next.
//
// Rows in `rows` are revealed top to bottom by their banners, at least 1 s apart; mission rows
// wait for their count-down (started by the results screen's menu button). With more than three
// rows a finished row fades out and the rows below move up one slot. The multiplier shown starts
// at the run's multiplier and grows by one per arriving flying reward icon.
//
// Units: row slots are 2.3 local units apart below rowBaseY; times are game time.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/render/Texture.h"
#include "progression/MissionTable.h"

namespace sb {

class AchievementItem;
class MissionManager;
class ScoreAndAchievements;

class MissionsList : public Behaviour {
public:
    static constexpr float kRowSpacing = 2.3f;
    static constexpr float kRestScale = 0.378f;  // multiplier text scale at rest
    static constexpr Vector3 kUpperPreviewSlot{0.0f, -3.15f, -1.47f};
    static constexpr Vector3 kLowerPreviewSlot{0.0f, -5.53f, -1.47f};

    std::vector<Handle<Transform>> rows;       // animated rows, top first
    Handle<Transform> achievementRowTemplate;  // also the pose of completed-mission rows
    Handle<Transform> completedRowPrefab;
    Handle<Transform> openRowTemplate;  // has the gauge child
    Handle<Transform> multiplierText;   // carries a TextMesh
    std::vector<std::string> missionTable;
    std::shared_ptr<Texture> dayBannerIcon;
    std::shared_ptr<Texture> dayRowIcon;
    std::vector<std::shared_ptr<Texture>> missionIcons;  // index = step or slot - 1; 5 or more
    float rowBaseY = 0.0f;
    float lastBannerTime = 0.0f;  // seconds of game time
    float multiplierScale = 0.0f;
    int shownMultiplier = 0;
    bool dailyOpen = false;
    int dailyRow = 0;
    int dailyTarget = 0;

    // Start message: the multiplier display.
    void ShowScoreMultiplier();
    // The routine the results screen starts (not run here).
    Routine BuildMissionRows();
    void AddOpenMissionRows();
    // Pays completed missions and adds their rows; returns whether anything was paid.
    bool CheckMissionProgress();
    // Per-frame message.
    void MissionRowsUpdate();
    // Called by each arriving FlyingRewardIcon.
    void IncreaseShownMultiplier();

private:
    Routine BuildMissionRowsRoutine();
    void ReadMissionTable();
    void CheckDailyWindow();
    void LoadDayTextures();

    ScoreAndAchievements* tracker();
    // The statistic named by a table line with the given suffix; 0 for a row without a mission.
    int32_t StatValue(int row, bool daily) const;
    // A copy of `original` at the pose of `pose`, under the panel, activated.
    Transform& CloneRow(const Transform& original, const Transform& pose);
    // Places a row in the next slot of `rows` and appends it.
    void AppendRow(Transform& row);
    void FillAchievementRow(Transform& row, const AchievementItem& item);
    void SetIcon(Transform& row, const std::shared_ptr<Texture>& texture);
    void SetText(Transform& row, std::string_view child, const std::string& text);
    void SetBannerIcon(Transform& row, const std::shared_ptr<Texture>& texture);
    void SetGauge(Transform& row, double value, double target);
    const std::shared_ptr<Texture>& MissionIcon(int number) const;

    MissionTable table_;
};

}  // namespace sb
