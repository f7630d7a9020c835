/*
 * Shows at most one of two seasonal decorations, chosen by date windows and by the player's stored
 * toggles. After a short delay at start, a refresh reads the toggles, narrows them by the open
 * windows, tints the icons and rebuilds the decoration instance. Each frame the buttons are
 * polled, and a click flips the stored toggle and runs the same refresh, so the display is always
 * derived from the stored values.
 */
#include "frontend/SeasonalDecorationPanel.h"

#include <optional>

#include "frontend/TouchButton3D.h"
#include "platform/core/Color.h"
#include "platform/core/DateTime.h"
#include "platform/core/GameObject.h"
#include "platform/core/HandleCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WallClock.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "run/VehicleDecoration.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

namespace {

constexpr int kSlotB = VehicleDecoration::kSlotB;
constexpr int kSlotA = VehicleDecoration::kSlotA;

const Color32 kIconOn(150, 150, 150, 255);
const Color32 kIconOff(100, 100, 100, 255);

// Any slot other than kSlotB maps to A's key, so callers must pass one of the two slots.
const PrefKey& ToggleKey(int slot) {
    return slot == kSlotB ? keys::DecorationToggleB : keys::DecorationToggleA;
}

}  // namespace

SeasonalDecorationPanel::SeasonalDecorationPanel()
    : windowDates{
          std::string(ids::DecorationBWindow1Start), std::string(ids::DecorationBWindow1End),
          std::string(ids::DecorationBWindow2Start), std::string(ids::DecorationBWindow2End),
          std::string(ids::DecorationAWindow1Start), std::string(ids::DecorationAWindow1End),
          std::string(ids::DecorationAWindow2Start), std::string(ids::DecorationAWindow2End)} {}

void SeasonalDecorationPanel::BeginDecorationPanel() {
    StartCoroutine(DecorationPanelStartRoutine());
}

Routine SeasonalDecorationPanel::DecorationPanelStartRoutine() {
    Handle<SeasonalDecorationPanel> self(this);
    if (const Camera* camera = panelCamera.get()) {
        // Viewport (0, 1) is the top left corner of the view, so the panel hangs from that corner
        // whatever the aspect ratio, 0.5 units in front of the camera.
        transform().setPosition(camera->ViewportToWorldPoint(Vector3(0.0f, 1.0f, 0.5f)));
    } else {
        log().Warning("{}: no panel camera; the panel stays where the scene put it",
                      gameObject().name);
    }
    time().setTargetFrameRate(kFrameRate);
    co_await WaitForSeconds(kRefreshDelay);
    if (!self) co_return;
    RefreshDecorationPanel();
}

void SeasonalDecorationPanel::DecorationPanelUpdate() {
    CheckDecorationButtons();
}

// Both ends are exclusive, and a date that cannot be parsed closes the window instead of opening
// it for good.
bool SeasonalDecorationPanel::InsideWindow(const std::string& start, const std::string& end) const {
    const std::optional<DateTime> from = DateTime::ParseStored(start);
    const std::optional<DateTime> to = DateTime::ParseStored(end);
    if (!from || !to) {
        log().Warning(
            "{}: decoration window \"{}\" to \"{}\" is not in the stored date form; "
            "closed",
            gameObject().name, start, end);
        return false;
    }
    return clock().Now() > *from && clock().Now() < *to;
}

bool SeasonalDecorationPanel::DateWindowCheck(int index) const {
    if (index != kSlotB && index != kSlotA) return false;
    // Each slot owns four consecutive dates, two start and end pairs: index 1 reads entries 4 and
    // 5, then 6 and 7. The order in the constructor must therefore match the slot numbers. One
    // open window is enough.
    const size_t first = static_cast<size_t>(index) * 4;
    return InsideWindow(windowDates[first], windowDates[first + 1]) ||
           InsideWindow(windowDates[first + 2], windowDates[first + 3]);
}

GameObject* SeasonalDecorationPanel::Icon(int slot) const {
    return slot < static_cast<int>(toggleIcons.size())
               ? toggleIcons[static_cast<size_t>(slot)].get()
               : nullptr;
}

// A missing icon or renderer is skipped, so a scene may leave a slot unfilled.
void SeasonalDecorationPanel::TintIcon(int slot, bool on) {
    GameObject* icon = Icon(slot);
    Renderer* renderer = icon ? icon->GetComponent<Renderer>() : nullptr;
    if (!renderer) return;
    renderer->material()->SetColor(ids::MaterialPropertyE, (on ? kIconOn : kIconOff).ToColor());
}

void SeasonalDecorationPanel::RefreshDecorationPanel() {
    PrefAccess stored(prefs());
    // This runs before the toggles are read below, so the first refresh already sees both as 1.
    // Later visits keep what the player chose.
    if (stored.GetInt(keys::DecorationPanelSeen) == 0) {
        // The first visit turns both decorations on.
        stored.SetInt(keys::DecorationPanelSeen, 1);
        stored.SetInt(keys::DecorationToggleB, 1);
        stored.SetInt(keys::DecorationToggleA, 1);
    }
    showDecorationA = stored.GetInt(keys::DecorationToggleA) == 1;
    showDecorationB = stored.GetInt(keys::DecorationToggleB) == 1;

    // Decoration B wins when both windows are open: at most one icon per refresh.
    const bool openB = DateWindowCheck(kSlotB);
    const bool openA = DateWindowCheck(kSlotA);
    if (openB) {
        if (GameObject* icon = Icon(kSlotB)) icon->SetActive(true);
        // An open B window suppresses A even when B's own toggle is off; in that case no
        // decoration is shown.
        showDecorationA = false;
    } else if (openA) {
        if (GameObject* icon = Icon(kSlotA)) icon->SetActive(true);
    }
    // Only the members are narrowed, not the stored toggles, so a choice survives while its window
    // is closed. With both toggles at 1 and only A's window open, B becomes false and A stays
    // true.
    if (!openB) showDecorationB = false;
    if (!openA) showDecorationA = false;

    TintIcon(kSlotB, showDecorationB);
    TintIcon(kSlotA, showDecorationA);

    // The previous instance goes first; otherwise each toggle click would leave another decoration
    // on the vehicle.
    if (Transform* old = decorationInstance.get()) Destroy(&old->gameObject());
    decorationInstance =
        VehicleDecoration::Place(*this, decorationPrefabs, showDecorationB, showDecorationA);
    Transform* shown = decorationInstance.get();
    if (shown && showDecorationA) {
        // Taken as the world Euler angles with z raised by 180, not as a turn about world z.
        const Vector3 e = shown->eulerAngles();
        shown->setEulerAngles(Vector3(e.x, e.y, e.z + 180.0f));
    }
}

void SeasonalDecorationPanel::CheckDecorationButtons() {
    for (int slot : {kSlotB, kSlotA}) {
        // A slot needs both an icon and a button entry; the size test keeps a short list in scene
        // data from being read past its end.
        if (!Icon(slot) || slot >= static_cast<int>(toggleButtons.size())) continue;
        TouchButton3D* button = toggleButtons[static_cast<size_t>(slot)].get();
        if (!button || !button->clicked) continue;
        // Cleared before the refresh so one click flips the toggle once, not again on the next
        // frame.
        button->clicked = false;
        PrefAccess stored(prefs());
        // A stored 1 becomes 0 and any other value becomes 1. The write must come before the
        // refresh, which reads the toggle back from storage.
        stored.SetInt(ToggleKey(slot), stored.GetInt(ToggleKey(slot)) == 1 ? 0 : 1);
        RefreshDecorationPanel();
    }
}

SB_REGISTER_COMPONENT(SeasonalDecorationPanel) {
    using P = SeasonalDecorationPanel;
    t.Field("toggleButtons", &P::toggleButtons);
    t.Field("toggleIcons", &P::toggleIcons);
    t.Field("panelCamera", &P::panelCamera);
    t.Field("decorationPrefabs", &P::decorationPrefabs);
    t.Field("decorationInstance", &P::decorationInstance);
    t.Field("showDecorationB", &P::showDecorationB);
    t.Field("showDecorationA", &P::showDecorationA);
    t.Start(&P::BeginDecorationPanel);
    t.Update(&P::DecorationPanelUpdate);
}

}  // namespace sb
