/*
 * Follows the pointer on one button and runs the action chosen by its id. Each frame a ray test
 * feeds ButtonPress::Track, whose press edge may play a tap sound and whose release edge leads to
 * RunAction; the glow is eased last. Most actions finish within that call, while the
 * reward-or-results action is a routine because it waits between the flash and the results.
 * Missing scene objects are logged and the action goes on as far as it can.
 */
#include "frontend/MenuButton.h"

#include <string>

#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "progression/MissionsList.h"
#include "progression/RewardBanner.h"
#include "run/ScreenFader.h"
#include "runflow/RunResultsScreen.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"
#include "world/SoundBoard.h"

namespace sb {
namespace {

// Serves the cues of ids 5 and 8; the tap sound of ids 1 to 4 comes from the parent's board
// instead.
SoundBoard* MainCameraSoundBoard(Scene& scene) {
    GameObject* camera = scene.Find(ids::MainCameraObject);
    return camera ? camera->GetComponent<SoundBoard>() : nullptr;
}

}  // namespace

void MenuButton::InitMenuButton() {
    if (Renderer* renderer = gameObject().GetComponent<Renderer>()) {
        glowMaterial = renderer->material();
    } else {
        log().Warning("{}: MenuButton without a renderer; the glow is not shown",
                      gameObject().name);
    }
}

bool MenuButton::RayHitsButton() {
    const Camera* camera = Camera::Main(scene());
    const Collider* hit = camera ? ButtonPress::PointerHit(*this, *camera) : nullptr;
    // Compares objects, not just hits: a collider in front of the button blocks it, and a collider
    // on a child object does not count as the button.
    return hit && &hit->gameObject() == &gameObject();
}

void MenuButton::ButtonPressUpdate() {
    // The pointer and the colliders are the same for the three tests of a frame; the release's
    // action runs last, so one ray serves them all.
    const bool onButton = RayHitsButton();
    const ButtonPress::Frame frame = ButtonPress::Track(input(), onButton, pressed, glow);
    // Ids 5 and 8 are left out because their actions play their own cue on release.
    if (frame.pressed && buttonId >= kPage1 && buttonId <= kLeavePostRun) {
        if (SoundBoard* board = ParentSoundBoard()) {
            log().Info("{}: tap sound on {}", gameObject().name, board->gameObject().name);
            board->PlayButtonTap();
        }
    }
    if (frame.released && onButton) RunAction();
    ButtonPress::EaseGlow(glow, time().deltaTime(), glowMaterial.get());
}

void MenuButton::RunAction() {
    switch (buttonId) {
        case kPage1:
            PanCameraToPage1();
            break;
        case kPage2:
            PanCameraToPage2();
            break;
        case kPage3:
            PanCameraToPage3();
            break;
        case kLeavePostRun:
            LeavePostRunPage();
            break;
        case kRewardOrResults:
            // Needs StartCoroutine because the action may wait; the other actions are plain calls.
            StartCoroutine(StartRewardOrResults());
            break;
        case kParentBanner:
            StartParentBanner();
            break;
        default:
            break;  // 6, 7 and any other id: no action
    }
}

void MenuButton::PanCameraToPage1() {
    ButtonPress::PanMainCamera(*this, kPageX[0]);
}

void MenuButton::PanCameraToPage2() {
    ButtonPress::PanMainCamera(*this, kPageX[1]);
}

void MenuButton::PanCameraToPage3() {
    ButtonPress::PanMainCamera(*this, kPageX[2]);
}

void MenuButton::LeavePostRunPage() {
    // SceneController writes 1 when its missions action opens the missions scene; any other value
    // leads to the post-run scene.
    const bool toMenu = PrefAccess(prefs()).GetInt(keys::MissionsPageRequest) == 1;
    scene().LoadLevel(toMenu ? ids::MainMenuScene : ids::PostRunScene);
}

Routine MenuButton::StartRewardOrResults() {
    return RewardOrResultsRoutine();
}

Routine MenuButton::RewardOrResultsRoutine() {
    // Lets the code after the wait find out whether this button still exists.
    Handle<MenuButton> self(this);
    // First collect the banner rows still waiting for their count-down, all at once.
    bool found = false;
    GameObject* listObject = scene().Find(ids::MissionsListObject);
    if (MissionsList* list = listObject ? listObject->GetComponent<MissionsList>() : nullptr) {
        for (const Handle<Transform>& row : list->rows) {
            // Rows whose object is gone are skipped, as are rows of any other name.
            if (!row || row->gameObject().name != ids::BannerRowName) continue;
            RewardBanner* banner = row->gameObject().GetComponent<RewardBanner>();
            // A banner already shown needs no second count-down. If all banners are shown, found
            // stays false and the tap goes on to the results.
            if (!banner || banner->shown) continue;
            found = true;
            banner->StartCountDown();
        }
    } else {
        // Nothing to collect: go on to the results rather than leave the player on the panel.
        log().Error("{}: no MissionsList on {}; going on to the results", gameObject().name,
                    ids::MissionsListObject);
    }
    if (found) {
        if (SoundBoard* board = MainCameraSoundBoard(scene())) board->PlayMenuButton();
        // This tap ends with the count-downs. Going on to the results takes another tap, made when
        // no banner is waiting any more.
        co_return;
    }

    // Every row has been shown: flash, then hand over to the results; a second tap inside the
    // hand-over is ignored (it would build a second results screen over the first).
    if (handingOver) co_return;
    // Set before the wait, as the button keeps taking taps during it, and cleared after it so that
    // the button can be used again.
    handingOver = true;
    GameObject* faderObject = scene().Find(ids::RunFaderObject);
    if (ScreenFader* fader = faderObject ? faderObject->GetComponent<ScreenFader>() : nullptr) {
        // Started beside this routine and not awaited: the fixed delay below alone decides when
        // the results follow.
        StartCoroutine(fader->FlashScreenAndWait());
    } else {
        log().Warning("{}: no ScreenFader on {}; the results follow without a flash",
                      gameObject().name, ids::RunFaderObject);
    }
    co_await WaitForSeconds(kResultsDelay);
    // Must come before handingOver is written, which is a member of the button.
    if (!self) co_return;
    handingOver = false;
    if (RunResultsScreen* results = RunResultsScreen::Find(scene())) {
        StartCoroutine(results->ReturnToResults());
    } else {
        log().Error("{}: no RunResultsScreen on {}; the results cannot be shown", gameObject().name,
                    ids::ResultsScreenObject);
    }
}

void MenuButton::StartParentBanner() {
    Transform* parent = transform().parent();
    RewardBanner* banner = parent ? parent->gameObject().GetComponent<RewardBanner>() : nullptr;
    if (!banner) {
        log().Warning("{}: no RewardBanner on the button's parent; nothing to count down",
                      gameObject().name);
        return;
    }
    // A tap during a running count-down must not start a second one.
    if (banner->countDownRunning) return;
    banner->StartCountDown();
    // Without its collider the button can no longer be struck by the pointer ray, so it takes no
    // further press.
    if (Collider* collider = gameObject().GetComponent<Collider>()) collider->setEnabled(false);
    if (SoundBoard* board = MainCameraSoundBoard(scene())) board->PlayMenuButton();
}

// The board sits on the parent, so sibling buttons can share it. Null means a silent tap, and the
// caller has to test for it.
SoundBoard* MenuButton::ParentSoundBoard() {
    Transform* parent = transform().parent();
    SoundBoard* board = parent ? parent->gameObject().GetComponent<SoundBoard>() : nullptr;
    if (!board) {
        log().Warning("{}: no SoundBoard on the button's parent; the tap is silent",
                      gameObject().name);
    }
    return board;
}

SB_REGISTER_COMPONENT(MenuButton) {
    using B = MenuButton;
    t.Field("glowMaterial", &B::glowMaterial);
    t.Field("buttonId", &B::buttonId);
    t.Field("glow", &B::glow);
    t.Field("pressed", &B::pressed);
    t.Start(&B::InitMenuButton);
    t.Update(&B::ButtonPressUpdate);
    t.Method("PanCameraToPage1", &B::PanCameraToPage1);
    t.Method("PanCameraToPage2", &B::PanCameraToPage2);
    t.Method("PanCameraToPage3", &B::PanCameraToPage3);
    t.Method("LeavePostRunPage", &B::LeavePostRunPage);
    t.Method("StartRewardOrResults", &B::StartRewardOrResults);
    t.Method("StartParentBanner", &B::StartParentBanner);
}

}  // namespace sb
