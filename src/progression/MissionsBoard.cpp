/*
 * Fills the 3D missions board from the stored mission state and keeps its clock and timers
 * running. InitMissionsBoard finds the texts, loads the table, runs one BoardCountdownTick to
 * settle dailyState, and then builds the slots. The tick repeats every second and calls
 * BuildBoardRows again when the daily mission goes from waiting to open. Mission state in the
 * store is only read here. Missing scene objects are logged or skipped, so the rest of the board
 * still fills.
 */
#include "progression/MissionsBoard.h"

#include <string>

#include "platform/content/AssetTraits.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/HandleCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TextFormat.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WallClock.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/services/BannerAds.h"
#include "platform/services/Services.h"
#include "progression/MissionWindow.h"
#include "progression/TwinGauges3D.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

// The weekly timer counts down from 168 hours while kWeeklyExpiresAfter is 167, so up to an hour
// can still be showing when a start replaces the set.
constexpr TimeSpan kWeek = TimeSpan::FromTicks(7 * TimeSpan::TicksPerDay);
constexpr TimeSpan kDay = TimeSpan::FromTicks(TimeSpan::TicksPerDay);

// A null text is ignored, which lets callers pass the result of ChildText or GetComponent straight
// in.
void SetText(TextMesh* text, const std::string& value) {
    if (text) text->setText(value);
}

void SetText(const Handle<TextMesh>& text, const std::string& value) {
    SetText(text.get(), value);
}

void SetText(const Handle<Transform>& object, const std::string& value) {
    if (object) SetText(object->gameObject().GetComponent<TextMesh>(), value);
}

Renderer* RendererOf(const Handle<Transform>& object) {
    return object ? object->gameObject().GetComponent<Renderer>() : nullptr;
}

// Field 0 of a mission split at the word separator: the first and the second word ("" when the
// text has fewer words).
struct Words {
    std::string first, second;
};

// Words after the second are dropped. The first is read without a size test, so Split has to give
// at least one piece.
Words WordsOf(const MissionTable::Mission& mission) {
    const std::vector<std::string> words = TextFormat::Split(mission.text, ids::WordSeparator);
    return {words[0], words.size() > 1 ? words[1] : std::string()};
}

}  // namespace

// Keeps what stands before the first separator; a text without one is returned whole.
std::string MissionsBoard::CutSpan(TimeSpan span) {
    std::string text = span.ToString();
    const size_t cut = text.find(ids::SpanCutSeparator);
    if (cut != std::string::npos) text.resize(cut);
    return text;
}

// Day 9 has pictures of its own on this board; other days use the shared names.
std::string_view MissionsBoard::DayTextureA(int day) {
    return day == 9 ? ids::BoardDayTextureA09 : ids::DayTextureA(day);
}

std::string_view MissionsBoard::DayTextureB(int day) {
    return day == 9 ? ids::BoardDayTextureB09 : ids::DayTextureB(day);
}

void MissionsBoard::InitMissionsBoard() {
    time().setTargetFrameRate(kTargetFrameRate);
    services().bannerAds().DestroyBanner();

    if (boardRoot) {
        clockText = ChildText(boardRoot.get(), ids::BoardClockChild);
        dateText = ChildText(boardRoot.get(), ids::BoardDateChild);
        countdownText = ChildText(boardRoot.get(), ids::BoardCountdownChild);
        stateText = ChildText(boardRoot.get(), ids::BoardStateChild);
        // The camera is the one on this same object. Viewport point (0, 1) at depth 1 becomes a
        // world position, so the root is placed by the camera's view and not by a fixed spot in
        // the scene. This is done once, so a later camera move does not carry the board along.
        if (const Camera* camera = gameObject().GetComponent<Camera>()) {
            boardRoot->setPosition(camera->ViewportToWorldPoint(Vector3(0.0f, 1.0f, 1.0f)));
        } else {
            log().Error("{}: MissionsBoard without a camera; the board's texts stay where they are",
                        gameObject().name);
        }
    } else {
        log().Error("{}: MissionsBoard without a boardRoot; no clock, date or state texts",
                    gameObject().name);
    }
    // Shows the stored text as it is, without parsing, so even a malformed date appears here. The
    // ticks do not rewrite it.
    SetText(dateText, std::string(ids::BoardDateLabel) +
                          PrefAccess(prefs()).GetText(keys::DailyMissionsDate));

    ReadBoardMissionTable();
    InvokeRepeating(ids::BoardCountdownTick, 0.0f, 1.0f);
    // Called directly so that dailyState is settled before BuildBoardRows, which chooses between
    // the waiting parts and the open mission by it. The table must be loaded by then as well,
    // because the slots look up their missions in it.
    BoardCountdownTick();
    BuildBoardRows();
    PanToRequestedPage();
}

void MissionsBoard::PanToRequestedPage() {
    if (PrefAccess(prefs()).GetInt(keys::MissionsPageRequest) != 1) return;
    Camera* camera = Camera::Main(scene());
    if (!camera) {
        log().Warning("{}: no main camera to show the requested page", gameObject().name);
        return;
    }
    Vector3 position = camera->transform().position();
    // Only x changes, so the camera keeps its height and depth. The request itself stays in the
    // store.
    position.x = kRequestedPageX;
    camera->transform().setPosition(position);
}

void MissionsBoard::ReadBoardMissionTable() {
    table_ = MissionTable::Load(content(), log());
    // A copy of the lines for the registered field; the lookups go through table_.
    missionTable = table_.lines();
}

void MissionsBoard::BoardCountdownTick() {
    const PrefAccess prefs(this->prefs());
    // One reading of the clock serves the whole tick, so the timer and the open test below cannot
    // disagree about the time.
    const DateTime now = clock().Now();
    SetText(clockText, std::string(ids::BoardClockLabel) + now.ToDisplayString());

    const std::optional<DateTime> daily = prefs.GetDate(keys::DailyMissionsDate);
    const std::optional<DateTime> weekly = prefs.GetDate(keys::WeeklyMissionsDate);

    // No date: empty timers, and the daily mission reads as waiting.
    const std::string dailyLeft =
        daily ? CutSpan(MissionWindow::kDailyOpensAfter - (now - *daily)) : std::string();
    SetText(countdownText, std::string(ids::BoardCountdownLabel) + dailyLeft);
    SetText(dailyTimerText, dailyLeft);

    if (MissionWindow::DailyOpen(daily, now)) {
        SetText(stateText,
                std::string(ids::BoardStateLabel) + std::string(ids::BoardStateOpenText));
        // The old state is kept before it is overwritten, and the new one is set before the
        // rebuild, which reads it. Later ticks with the window still open find kOpen and do not
        // build again.
        const bool openedNow = dailyState == kWaiting;
        dailyState = kOpen;
        if (openedNow) BuildBoardRows();
    } else {
        SetText(stateText,
                std::string(ids::BoardStateLabel) + std::string(ids::BoardStateWaitText));
        dailyState = kWaiting;
    }

    std::string weeklyText;
    if (weekly) {
        const TimeSpan left = kWeek - (now - *weekly);
        // Above one day a day is added before the cut, so that a begun day counts as a full one: 2
        // days 5 hours left is cut as 3 days 5 hours and gets the days suffix. At exactly one day
        // or less the remaining time is cut as it is, with no suffix.
        weeklyText =
            left > kDay ? CutSpan(left + kDay) + std::string(ids::BoardDaysSuffix) : CutSpan(left);
    }
    SetText(weeklyTimerText, weeklyText);
}

void MissionsBoard::BuildBoardRows() {
    // The stored step may be anything the file holds: 1..5 wherever it picks a slot or a key.
    const int step = PrefAccess(prefs()).GetChecked(keys::DailyMissionStep);
    log().Info("{}: building the slots (daily step {}, state {})", gameObject().name, step,
               dailyState);
    // Must come before ShowWaitingParts: this puts the mission day's picture on its slot, and
    // ShowWaitingParts copies the picture of the slot for the current step.
    BuildDailySlots(step);
    BuildWeeklySlots();
    if (dailyState == kWaiting) ShowWaitingParts(step);
    if (dailyState == kOpen) ShowOpenMission(step);
}

void MissionsBoard::BuildDailySlots(int step) {
    for (size_t i = 0; i < dailySlots.size(); ++i) {
        const int number = static_cast<int>(i) + 1;
        const Transform* slot = dailySlots[i].get();
        // An empty handle is skipped, but the numbering goes by position, so the slots after it
        // keep their numbers.
        if (!slot) continue;
        SetText(ChildText(slot, ids::SlotLabelChild),
                std::string(ids::DailyMissionLabel) + std::to_string(number));
        // Steps below the open one are complete: step 3 marks slots 1 and 2.
        if (step > number) MarkDone(*slot);
    }

    // Day 0 means that all mission days are stamped; the slot then keeps the picture it has in the
    // scene.
    if (PrefAccess(prefs()).GetInt(keys::MissionDay) <= 0) return;
    LoadBoardDayTexture();
    // kDaySlot counts from 1 and the vector from 0, hence the size test before the index.
    if (dailySlots.size() < static_cast<size_t>(kDaySlot) || !dailySlots[kDaySlot - 1]) {
        log().Error("{}: no daily slot {} for the mission day's picture", gameObject().name,
                    kDaySlot);
        return;
    }
    Transform& daySlot = *dailySlots[kDaySlot - 1];
    if (Renderer* renderer = daySlot.gameObject().GetComponent<Renderer>())
        renderer->material()->SetTexture(ids::TexturePropertyB, dayTexture);
    if (Transform* hide = daySlot.Find(ids::DaySlotHideChild)) {
        hide->gameObject().SetActive(false);
    } else {
        log().Warning("{}: daily slot {} has no child {}", gameObject().name, kDaySlot,
                      ids::DaySlotHideChild);
    }
}

void MissionsBoard::BuildWeeklySlots() {
    const PrefAccess prefs(this->prefs());
    for (size_t i = 0; i < weeklySlots.size(); ++i) {
        const int slotNumber = static_cast<int>(i) + 1;
        const Transform* slot = weeklySlots[i].get();
        if (!slot) continue;
        const int row = prefs.GetInt(keys::WeeklyMissionRow, slotNumber);
        const int32_t target = prefs.GetInt(keys::WeeklyMissionTarget, slotNumber);
        const MissionTable::Mission* mission = table_.Row(row);

        const Transform* gaugeObject = slot->Find(ids::GaugeChildName);
        if (TwinGauges3D* gauge =
                gaugeObject ? gaugeObject->gameObject().GetComponent<TwinGauges3D>() : nullptr) {
            // The gauge is filled from the weekly statistic even for a paid slot; a row that names
            // no mission shows an empty gauge.
            gauge->fillPercent =
                mission ? TwinGauges3D::FillFor(StatValue(row, false), target) : 0.0f;
        } else {
            log().Warning("{}: weekly slot {} has no gauge {}", gameObject().name, slotNumber,
                          ids::GaugeChildName);
        }

        std::string label;
        // The paid flag decides, not the statistic: a slot whose target is reached but not yet
        // paid still shows its mission text.
        if (prefs.GetInt(keys::WeeklyMissionPaid, slotNumber) != 0) {
            MarkDone(*slot);
            label = std::string(ids::WeeklyDoneText);
        } else if (mission) {
            const Words words = WordsOf(*mission);
            // The target goes between the two words: "Collect coins" with target 300 gives
            // "Collect", the line separator, then "300" and "coins".
            label = words.first + std::string(ids::MissionLineSeparator) + std::to_string(target) +
                    std::string(ids::WordSeparator) + words.second;
        }
        // An unpaid slot without a mission gets an empty label, which clears any text left from
        // the scene.
        SetText(ChildText(slot, ids::SlotLabelChild), label);
    }
}

void MissionsBoard::ShowWaitingParts(int step) {
    for (const Handle<Transform>& part : waitingParts)
        if (Renderer* renderer = RendererOf(part)) renderer->setEnabled(true);

    // Parts and slots are both counted from 1, and each size is tested before the index. With step
    // 2 the picture comes from dailySlots[1].
    Renderer* next = waitingParts.size() >= static_cast<size_t>(kNextPicturePart)
                         ? RendererOf(waitingParts[kNextPicturePart - 1])
                         : nullptr;
    Renderer* slot = static_cast<size_t>(step) <= dailySlots.size()
                         ? RendererOf(dailySlots[static_cast<size_t>(step) - 1])
                         : nullptr;
    if (!next || !slot) {
        log().Warning("{}: no waiting part {} or daily slot {} for the next mission's picture",
                      gameObject().name, kNextPicturePart, step);
        return;
    }
    std::shared_ptr<Texture> picture = slot->material()->GetTexture(ids::TexturePropertyB);
    // Logged before the pointer is moved into the material, since the move leaves it empty. A slot
    // without a picture passes on a null texture.
    log().Info("{}: next mission's picture {}", gameObject().name,
               picture ? picture->name() : std::string("none"));
    next->material()->SetTexture(ids::TexturePropertyB, std::move(picture));
}

void MissionsBoard::ShowOpenMission(int step) {
    if (currentMissionPanel) currentMissionPanel->gameObject().SetActive(true);
    for (const Handle<Transform>& part : waitingParts)
        if (Renderer* renderer = RendererOf(part)) renderer->setEnabled(false);
    // Tested only after the loop, so that the waiting parts are hidden even when there is no panel
    // to show instead.
    if (!currentMissionPanel) {
        log().Error("{}: no currentMissionPanel for the open daily mission", gameObject().name);
        return;
    }

    const PrefAccess prefs(this->prefs());
    const int row = prefs.GetInt(keys::DailyMissionRow, step);
    const int32_t target = prefs.GetInt(keys::DailyMissionTarget, step);
    const MissionTable::Mission* mission = table_.Row(row);
    // These start values are written to the panel if the row names no mission, so that no text or
    // fill from before remains.
    std::string progress, description;
    float fill = 0.0f;
    if (mission) {
        const int32_t value = StatValue(row, true);
        // The general float form: whole numbers print without decimals.
        const std::string targetText = TextFormat::ToString(static_cast<float>(target));
        const Words words = WordsOf(*mission);
        progress = TextFormat::ToString(static_cast<float>(value)) +
                   std::string(ids::ProgressSeparator) + targetText;
        // With "Collect coins", a target of 120 and a statistic of 40, the description reads as
        // "Collect", "120", "coins", and the progress as 40 and 120 around its separator.
        description = words.first + std::string(ids::WordSeparator) + targetText +
                      std::string(ids::WordSeparator) + words.second;
        fill = TwinGauges3D::FillFor(value, target);
    }
    const Transform* panel = currentMissionPanel.get();
    SetText(ChildText(panel, ids::ProgressTextChild), progress);
    SetText(ChildText(panel, ids::DescriptionTextChild), description);
    const Transform* gaugeObject = panel->Find(ids::GaugeChildName);
    if (TwinGauges3D* gauge =
            gaugeObject ? gaugeObject->gameObject().GetComponent<TwinGauges3D>() : nullptr) {
        gauge->fillPercent = fill;
    } else {
        log().Warning("{}: the open mission's panel has no gauge {}", gameObject().name,
                      ids::GaugeChildName);
    }
}

void MissionsBoard::LoadBoardDayTexture() {
    const int day = PrefAccess(prefs()).GetInt(keys::MissionDay);
    // The field keeps the texture for BuildDailySlots, which assigns it right after this call. The
    // caller has already ruled out a day of 0 or less.
    dayTexture = content().Load<Texture>(DayTextureA(day));
    const std::shared_ptr<Texture> second = content().Load<Texture>(DayTextureB(day));
    log().Info("{}: mission day {} pictures {} and {}", gameObject().name, day,
               dayTexture ? dayTexture->name() : std::string("none"),
               second ? second->name() : std::string("none"));
}

void MissionsBoard::MarkDone(const Transform& slot) {
    if (!doneMarkerPrefab) {
        log().Warning("{}: no doneMarkerPrefab; {} is done without a marker", gameObject().name,
                      slot.gameObject().name);
        return;
    }
    GameObject& marker =
        scene().Instantiate(doneMarkerPrefab->gameObject(), slot.position() + kDoneMarkerOffset,
                            doneMarkerPrefab->rotation());
    // Switched on explicitly, so the marker shows even if the object it is copied from is
    // inactive.
    marker.SetActive(true);
}

int32_t MissionsBoard::StatValue(int row, bool daily) const {
    const MissionTable::Mission* mission = table_.Row(row);
    // Without a mission there is no statistic name to build a key from, so the value reads as 0.
    if (!mission) return 0;
    return prefs().GetInt(daily ? keys::DailyStatKey(mission->statBase)
                                : keys::WeeklyStatKey(mission->statBase));
}

// A missing object gives null silently, while a missing child or text component is also logged.
// Callers rely on SetText to accept the null.
TextMesh* MissionsBoard::ChildText(const Transform* object, std::string_view child) {
    if (!object) return nullptr;
    const Transform* found = object->Find(child);
    TextMesh* text = found ? found->gameObject().GetComponent<TextMesh>() : nullptr;
    if (!text)
        log().Warning("{}: {} has no 3D text child {}", gameObject().name,
                      object->gameObject().name, child);
    return text;
}

SB_REGISTER_COMPONENT(MissionsBoard) {
    using B = MissionsBoard;
    t.Field("boardRoot", &B::boardRoot);
    t.Field("doneMarkerPrefab", &B::doneMarkerPrefab);
    t.Field("clockText", &B::clockText);
    t.Field("dateText", &B::dateText);
    t.Field("countdownText", &B::countdownText);
    t.Field("stateText", &B::stateText);
    t.Field("missionTable", &B::missionTable);
    t.Field("dayTexture", &B::dayTexture);
    t.Field("dailyTimerText", &B::dailyTimerText);
    t.Field("weeklyTimerText", &B::weeklyTimerText);
    t.Field("dailySlots", &B::dailySlots);
    t.Field("weeklySlots", &B::weeklySlots);
    t.Field("waitingParts", &B::waitingParts);
    t.Field("currentMissionPanel", &B::currentMissionPanel);
    t.Field("dailyState", &B::dailyState);
    t.ExecutionOrder(B::kExecutionOrder);
    t.Start(&B::InitMissionsBoard);
    // InvokeRepeating finds the tick by this name; both places use the same identifier, so a
    // rename has to go through it.
    t.Method(std::string(ids::BoardCountdownTick), &B::BoardCountdownTick);
}

}  // namespace sb
