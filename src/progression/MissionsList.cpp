/*
 * Settles the missions of a finished run and shows the result as rows. The routine first calls
 * CheckMissionProgress, which loads the mission table, adds a row per reached target and tells the
 * manager to pay it; then come the manager's refresh, the save, the earned achievements and
 * finally AddOpenMissionRows. That order matters: the later steps look missions up in the table
 * loaded first and read the store as the payments left it. Rows appended to `rows` are then moved
 * and revealed by MissionRowsUpdate, frame by frame, while the preview rows stay outside that list
 * and keep their place.
 */
#include "progression/MissionsList.h"

#include <string>

#include "platform/content/AssetTraits.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "progression/AchievementItem.h"
#include "progression/MissionManager.h"
#include "progression/MissionWindow.h"
#include "progression/RewardBanner.h"
#include "progression/ScoreAndAchievements.h"
#include "progression/TwinGauges3D.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

std::string MultiplierText(int value) {
    return std::to_string(value) + std::string(ids::MultiplierSuffix);
}

// A missing child is a broken prefab and throws, whereas the setters below quietly do nothing when
// the child exists but lacks the expected component.
Transform& Child(Transform& row, std::string_view name) {
    Transform* child = row.Find(name);
    if (!child)
        throw std::runtime_error(row.gameObject().name + " has no child " + std::string(name));
    return *child;
}

// Null both for an empty handle and for an object without the component, so callers skip either
// case with one test.
const AchievementItem* ItemOf(const Handle<GameObject>& object) {
    return object ? object->GetComponent<AchievementItem>() : nullptr;
}

}  // namespace

// Looked up by name on each call and not cached, so callers that need it more than once keep the
// pointer in a local. Null when the object or its component is absent.
ScoreAndAchievements* MissionsList::tracker() {
    GameObject* object = scene().Find(ids::ScoreTrackerObject);
    return object ? object->GetComponent<ScoreAndAchievements>() : nullptr;
}

void MissionsList::ShowScoreMultiplier() {
    // Only x is read, but MissionRowsUpdate writes this value to all three axes, so the text has
    // to be uniformly scaled.
    multiplierScale = multiplierText->localScale().x;
    ScoreAndAchievements* score = tracker();
    if (!score)
        log().Error("{}: no score tracker on {}", gameObject().name, ids::ScoreTrackerObject);
    shownMultiplier = score ? score->scoreMultiplier : ScoreAndAchievements::kBaseMultiplier;
    if (TextMesh* text = multiplierText->gameObject().GetComponent<TextMesh>())
        text->setText(MultiplierText(shownMultiplier));
}

Routine MissionsList::BuildMissionRows() {
    return BuildMissionRowsRoutine();
}

Routine MissionsList::BuildMissionRowsRoutine() {
    // One frame: the manager on this object has started (sets drawn, step stored).
    co_await NextFrame();
    // Runs before everything that reads table_, and its rows are appended before the achievement
    // rows, so paid missions stand on top of the stack.
    const bool paid = CheckMissionProgress();
    MissionManager* manager = gameObject().GetComponent<MissionManager>();
    if (manager && manager->refreshAfterSettle) manager->MissionRefreshCheck();
    // No earned coin is lost by quitting after the panel.
    if (paid) prefs().Save();

    if (ScoreAndAchievements* score = tracker()) {
        for (const Handle<GameObject>& earned : score->earnedThisRun) {
            const AchievementItem* item = ItemOf(earned);
            if (!item) continue;
            // The template serves as both original and pose; AppendRow then replaces y and z and
            // leaves x as the template has it.
            Transform& row = CloneRow(*achievementRowTemplate, *achievementRowTemplate);
            AppendRow(row);
            FillAchievementRow(row, *item);
        }
    }
    AddOpenMissionRows();
}

// Fills table_, on which StatValue and the row checks depend, so it has to run before either of
// them.
void MissionsList::ReadMissionTable() {
    table_ = MissionTable::Load(content(), log());
    missionTable = table_.lines();
}

void MissionsList::CheckDailyWindow() {
    PrefAccess prefs(this->prefs());
    // One reading of the clock serves both the test and the log line. The logged span is negative
    // while the mission still waits: with a date of 08:00 and the 12-hour wait, 21:30 logs one and
    // a half hours past, and 19:00 logs minus one hour.
    const DateTime now = clock().Now();
    dailyOpen = MissionWindow::DailyOpen(prefs, now);
    const std::optional<DateTime> stored = prefs.GetDate(keys::DailyMissionsDate);
    log().Info("Daily mission date {}, {} past the wait", prefs.GetText(keys::DailyMissionsDate),
               stored ? (now - *stored - MissionWindow::kDailyOpensAfter).ToString() : "no date");
}

int32_t MissionsList::StatValue(int row, bool daily) const {
    const MissionTable::Mission* mission = table_.Row(row);
    if (!mission) return 0;
    // One table row can serve a daily and a weekly mission: the same base yields two different
    // keys, so the two counts are kept apart.
    const std::string key =
        daily ? keys::DailyStatKey(mission->statBase) : keys::WeeklyStatKey(mission->statBase);
    return prefs().GetInt(key);
}

const std::shared_ptr<Texture>& MissionsList::MissionIcon(int number) const {
    // Static because the function returns a reference, which must stay valid when there is no icon
    // to refer to.
    static const std::shared_ptr<Texture> kNone;
    // Number 1 maps to index 0. Number 0 wraps to a huge index, but the test for 1 or more comes
    // first and yields no icon; with five icons, number 6 gives index 5 and also yields none.
    const size_t index = static_cast<size_t>(number - 1);
    return number >= 1 && index < missionIcons.size() ? missionIcons[index] : kNone;
}

Transform& MissionsList::CloneRow(const Transform& original, const Transform& pose) {
    GameObject& copy = scene().Instantiate(original.gameObject(), pose.position(), pose.rotation());
    copy.transform().SetParent(&transform(), true);
    // The copy is switched on whatever the state of its original, so a template can be kept
    // inactive in the scene.
    copy.SetActive(true);
    return copy.transform();
}

void MissionsList::AppendRow(Transform& row) {
    Vector3 local = row.localPosition();
    // Uses the size before the push, so the first row lands on rowBaseY and the third at rowBaseY
    // - 4.6. MissionRowsUpdate eases towards the same formula, so a new row starts at rest.
    local.y = rowBaseY - kRowSpacing * static_cast<float>(rows.size());
    local.z = 1.0f;
    row.setLocalPosition(local);
    if (RewardBanner* banner = row.gameObject().GetComponent<RewardBanner>())
        banner->baseY = rowBaseY;
    row.gameObject().name = std::string(ids::BannerRowName);
    rows.push_back(Handle<Transform>(&row));
}

void MissionsList::SetIcon(Transform& row, const std::shared_ptr<Texture>& texture) {
    if (Renderer* icon = Child(row, ids::RowChildA).gameObject().GetComponent<Renderer>())
        icon->material()->SetTexture(ids::TexturePropertyA, texture);
}

void MissionsList::SetText(Transform& row, std::string_view child, const std::string& text) {
    if (TextMesh* mesh = Child(row, child).gameObject().GetComponent<TextMesh>())
        mesh->setText(text);
}

void MissionsList::SetBannerIcon(Transform& row, const std::shared_ptr<Texture>& texture) {
    if (RewardBanner* banner = row.gameObject().GetComponent<RewardBanner>())
        banner->icon = texture;
}

void MissionsList::SetGauge(Transform& row, double value, double target) {
    if (TwinGauges3D* gauge =
            Child(row, ids::GaugeChildName).gameObject().GetComponent<TwinGauges3D>())
        gauge->fillPercent = TwinGauges3D::FillFor(value, target);
}

void MissionsList::FillAchievementRow(Transform& row, const AchievementItem& item) {
    SetIcon(row, item.icon);
    SetText(row, ids::RowChildB, item.title);
    SetText(row, ids::RowChildC, item.description);
    SetBannerIcon(row, item.bannerIcon);
}

void MissionsList::LoadDayTextures() {
    // Reads the day now in the store, so the completed row has to be filled before the manager is
    // told of the completion.
    const int day = PrefAccess(prefs()).GetInt(keys::MissionDay);
    dayBannerIcon = content().Load<Texture>(ids::DayTextureA(day));
    dayRowIcon = content().Load<Texture>(ids::DayTextureB(day));
}

bool MissionsList::CheckMissionProgress() {
    PrefAccess prefs(this->prefs());
    MissionManager* manager = gameObject().GetComponent<MissionManager>();
    bool paid = false;

    // The step selects which of the numbered row and target entries belongs to the current daily
    // mission.
    const int step = prefs.GetInt(keys::DailyMissionStep);
    dailyRow = prefs.GetInt(keys::DailyMissionRow, step);
    dailyTarget = prefs.GetInt(keys::DailyMissionTarget, step);
    CheckDailyWindow();
    ReadMissionTable();

    // The table check matters besides the window: for a row without a mission StatValue gives 0,
    // which would reach a target of 0 and be paid.
    if (dailyOpen && table_.Row(dailyRow)) {
        const int32_t value = StatValue(dailyRow, true);
        log().Info("Daily mission {}: {} of {}", step, value, dailyTarget);
        // Reaching the target exactly is enough: 20 of 20 is paid, 19 of 20 is not.
        if (value >= dailyTarget) {
            Transform& row = CloneRow(*completedRowPrefab, *achievementRowTemplate);
            AppendRow(row);
            const std::string title = std::string(ids::DailyMissionLabel) + std::to_string(step) +
                                      std::string(ids::DoneMissionSuffix);
            // A mission day of 0 takes the ordinary branch, even on the last step.
            if (step == keys::kDailySlots && prefs.GetInt(keys::MissionDay) != 0) {
                // The last mission of a mission day: the reward is the day's stamp, not coins.
                LoadDayTextures();
                SetIcon(row, dayRowIcon);
                SetBannerIcon(row, dayBannerIcon);
                SetText(row, ids::RowChildB, title);
                // The text is set although its renderer is switched off just below, together with
                // that of RowChildD, so this row shows no coin amount.
                SetText(row, ids::RowChildC, std::string(ids::DayRewardValueText));
                for (std::string_view hidden : {ids::RowChildC, ids::RowChildD})
                    if (Renderer* r = Child(row, hidden).gameObject().GetComponent<Renderer>())
                        r->setEnabled(false);
            } else {
                SetIcon(row, MissionIcon(step));
                SetText(row, ids::RowChildB, title);
                // The reward grows with the step: step 3 shows three times the amount per step.
                SetText(row, ids::RowChildC,
                        std::to_string(MissionManager::kDailyRewardPerStep * step));
            }
            // Called only once the row is complete, so title, icon and amount describe the mission
            // just finished even if the manager moves the stored step or day on.
            if (manager) manager->CompleteDailyMission();
            paid = true;
        }
    }

    for (int slot = 1; slot <= keys::kWeeklySlots; ++slot) {
        const int row = prefs.GetInt(keys::WeeklyMissionRow, slot);
        // Any non-zero paid flag passes the slot over, not just 1. Several slots can be paid in
        // the same pass.
        if (row <= 0 || prefs.GetInt(keys::WeeklyMissionPaid, slot) != 0) continue;
        // Without this check an unknown row would count 0 and a target of 0 would be paid.
        if (!table_.Row(row)) continue;
        const int32_t target = prefs.GetInt(keys::WeeklyMissionTarget, slot);
        const int32_t value = StatValue(row, false);
        if (value < target) continue;
        Transform& added = CloneRow(*completedRowPrefab, *achievementRowTemplate);
        AppendRow(added);
        SetIcon(added, MissionIcon(slot));
        SetText(added, ids::RowChildB,
                std::string(ids::WeeklyMissionLabel) + std::to_string(slot) +
                    std::string(ids::DoneMissionSuffix));
        // Slots count from 1 and the reward array from 0, so slot 1 takes entry 0.
        SetText(added, ids::RowChildC, std::to_string(MissionManager::kWeeklyRewards[slot - 1]));
        if (manager) manager->PayMissionReward(slot);
        paid = true;
    }
    return paid;
}

// Fills two fixed places. The upper one takes the open daily mission, else a weekly mission not
// yet paid, else the first achievement not yet earned; the lower one takes the next unearned
// achievement. None of these rows enters `rows`, so MissionRowsUpdate neither moves nor reveals
// them.
void MissionsList::AddOpenMissionRows() {
    PrefAccess prefs(this->prefs());
    ScoreAndAchievements* score = tracker();
    const AchievementItem* first = nullptr;
    const AchievementItem* second = nullptr;
    if (score) {
        // Two candidates are enough, one for each place, so the search stops at the second.
        for (const Handle<GameObject>& object : score->achievementItems) {
            const AchievementItem* item = ItemOf(object);
            if (!item || this->prefs().GetInt(item->prefKey) != 0) continue;
            if (!first) {
                first = item;
            } else {
                second = item;
                break;
            }
        }
    }
    // Tested again because the payment and the refresh have run since CheckMissionProgress last
    // set dailyOpen.
    CheckDailyWindow();

    bool firstUsed = false;
    if (dailyOpen) {
        const int step = prefs.GetInt(keys::DailyMissionStep);
        Transform& row = CloneRow(*openRowTemplate, *openRowTemplate);
        row.setLocalPosition(kUpperPreviewSlot);
        if (step == keys::kDailySlots && prefs.GetInt(keys::MissionDay) != 0) {
            LoadDayTextures();
            SetIcon(row, dayRowIcon);
            SetBannerIcon(row, dayBannerIcon);
        } else {
            SetIcon(row, MissionIcon(step));
        }
        SetText(row, ids::RowChildB,
                std::string(ids::DailyMissionLabel) + std::to_string(step) +
                    std::string(ids::OpenMissionSuffix));
        const int openRow = prefs.GetInt(keys::DailyMissionRow, step);
        SetGauge(row, StatValue(openRow, true), prefs.GetInt(keys::DailyMissionTarget, step));
    } else if (prefs.GetInt(keys::WeeklyMissionPaid1) + prefs.GetInt(keys::WeeklyMissionPaid2) +
                   prefs.GetInt(keys::WeeklyMissionPaid3) <
               3) {
        // Finds the lowest slot with a paid flag of 0: flags 1, 1, 0 give slot 3. The loop ends at
        // the last slot without testing its flag, so the slot number stays in range.
        int slot = 1;
        while (slot < keys::kWeeklySlots && prefs.GetInt(keys::WeeklyMissionPaid, slot) != 0)
            ++slot;
        Transform& row = CloneRow(*openRowTemplate, *openRowTemplate);
        row.setLocalPosition(kUpperPreviewSlot);
        SetIcon(row, MissionIcon(slot));
        SetText(row, ids::RowChildB,
                std::string(ids::OpenWeeklyMissionLabel) + std::to_string(slot));
        SetGauge(row, StatValue(prefs.GetInt(keys::WeeklyMissionRow, slot), false),
                 prefs.GetInt(keys::WeeklyMissionTarget, slot));
    } else if (first) {
        Transform& row = CloneRow(*achievementRowTemplate, *achievementRowTemplate);
        row.setLocalPosition(kUpperPreviewSlot);
        FillAchievementRow(row, *first);
        firstUsed = true;
    }

    // With a mission in the upper place the first achievement goes here; if it was used above, the
    // second does. With no candidate left the lower place stays empty.
    const AchievementItem* lower = first && !firstUsed ? first : second;
    if (lower) {
        Transform& row = CloneRow(*achievementRowTemplate, *achievementRowTemplate);
        row.setLocalPosition(kLowerPreviewSlot);
        FillAchievementRow(row, *lower);
    }
}

void MissionsList::MissionRowsUpdate() {
    const float now = time().time();
    const float dt = time().deltaTime();
    for (size_t i = 0; i < rows.size(); ++i) {
        // A row whose object is gone keeps its index, so the rows below it do not move up.
        if (!rows[i]) continue;
        Transform& row = *rows[i];
        Vector3 local = row.localPosition();
        // The target follows the current index, so removing a row makes those below slide up: from
        // index 3 to 2, the goal rises from 6.9 to 4.6 below rowBaseY. Each frame covers a share
        // of the remaining distance, 0.025 at 60 frames a second, so the motion slows as it
        // arrives.
        local.y = Mathf::Lerp(local.y, rowBaseY - kRowSpacing * static_cast<float>(i), 1.5f * dt);
        row.setLocalPosition(local);

        RewardBanner* banner = row.gameObject().GetComponent<RewardBanner>();
        if (!banner) continue;
        const RewardBanner* above =
            i > 0 && rows[i - 1] ? rows[i - 1]->gameObject().GetComponent<RewardBanner>() : nullptr;
        // A banner waits for the one above it and for its own count-down. The pause must be longer
        // than 1 s: after a reveal at 12.0 the next can come at 13.1 but not at 13.0. Storing the
        // time at once also holds back the other rows in this same frame.
        if ((i == 0 || (above && above->shown)) && !banner->hasCountDown && !banner->shown &&
            lastBannerTime < now - 1.0f) {
            lastBannerTime = now;
            banner->ShowBanner();
        }
        // The size is read anew for each row, so removals stop at three even when more have
        // finished. The row is only dropped from the list here, and its banner carries on with the
        // fade.
        if (rows.size() > 3 && banner->finished) {
            banner->StartBannerFade();
            rows.erase(rows.begin() + static_cast<std::ptrdiff_t>(i));
            // At index 0 this wraps the unsigned counter, and the loop's increment brings it back
            // to 0, which is well defined.
            --i;  // the next row moved into this index
        }
    }
    // Shrinks the text back after each pulse. The test leaves a text that starts at or below the
    // resting scale untouched.
    if (multiplierText && multiplierScale > kRestScale) {
        multiplierText->setLocalScale(Vector3(multiplierScale, multiplierScale, multiplierScale));
        multiplierScale = Mathf::Lerp(multiplierScale, kRestScale, 2.0f * dt);
    }
}

void MissionsList::IncreaseShownMultiplier() {
    if (!multiplierText) return;
    ++shownMultiplier;
    // Pulses add up when icons arrive close together: from rest, two at once lift the scale from
    // 0.378 to 0.578 before it eases back.
    multiplierScale += 0.1f;
    if (TextMesh* text = multiplierText->gameObject().GetComponent<TextMesh>())
        text->setText(MultiplierText(shownMultiplier));
}

// The names are plain strings, so renaming a member does not change the name it is registered
// under.
SB_REGISTER_COMPONENT(MissionsList) {
    using L = MissionsList;
    t.Field("rows", &L::rows);
    t.Field("achievementRowTemplate", &L::achievementRowTemplate);
    t.Field("completedRowPrefab", &L::completedRowPrefab);
    t.Field("openRowTemplate", &L::openRowTemplate);
    t.Field("multiplierText", &L::multiplierText);
    t.Field("missionTable", &L::missionTable);
    t.Field("dayBannerIcon", &L::dayBannerIcon);
    t.Field("dayRowIcon", &L::dayRowIcon);
    t.Field("missionIcons", &L::missionIcons);
    t.Field("rowBaseY", &L::rowBaseY);
    t.Field("lastBannerTime", &L::lastBannerTime);
    t.Field("multiplierScale", &L::multiplierScale);
    t.Field("shownMultiplier", &L::shownMultiplier);
    t.Field("dailyOpen", &L::dailyOpen);
    t.Field("dailyRow", &L::dailyRow);
    t.Field("dailyTarget", &L::dailyTarget);
    t.Start(&L::ShowScoreMultiplier);
    t.Update(&L::MissionRowsUpdate);
    t.Method("IncreaseShownMultiplier", &L::IncreaseShownMultiplier);
}

}  // namespace sb
