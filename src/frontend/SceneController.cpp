/*
 * Turns touches, held buttons and a numeric pending command into run moves, button presses,
 * scrolling and scene loads. Each frame the pending command goes first, then the block of the
 * current mode. The button, shop and list blocks keep the object picked at touch start in
 * pressedButton; on release StartButtonAction reads its action id, tests it against GuardOf and
 * the locks, and passes it to RunAction. Loads go through RequestLoad, which restores the time
 * scale and sets loadStarted, so lock-guarded actions are refused from then on.
 */
#include "frontend/SceneController.h"

#include <array>
#include <cmath>

#include "frontend/ActionButton.h"
#include "frontend/MenuSounds.h"
#include "frontend/SceneDataHolder.h"
#include "frontend/SoundTrigger.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/ExternalLink.h"
#include "platform/services/InterstitialAds.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/Services.h"
#include "progression/RunRecorder.h"
#include "progression/ScoreAndAchievements.h"
#include "progression/ShopScreen.h"
#include "run/ChaseCamera.h"
#include "run/PlayerRunController.h"
#include "run/ScreenFader.h"
#include "run/VehicleBody.h"
#include "runflow/RunFlowController.h"
#include "runflow/RunResultsScreen.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"
#include "world/MusicSequencer.h"
#include "world/SoundBoard.h"

namespace sb {

namespace {

// Every layer but the ignore-ray-cast one (layer 2), as the engine's default ray casts.
constexpr uint32_t kPickLayers = ~(1u << 2);

// Null stands for a missing object as well as a missing component, so the code below can treat
// either as a feature this scene does not have.
template <class T>
T* ComponentOf(const Scene& scene, std::string_view objectName) {
    GameObject* object = scene.Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}

ScreenFader* FaderOf(const Scene& scene, std::string_view objectName) {
    return ComponentOf<ScreenFader>(scene, objectName);
}

AudioSource* SourceOf(const Scene& scene, std::string_view objectName) {
    return ComponentOf<AudioSource>(scene, objectName);
}

SoundBoard* BoardOf(const Scene& scene, std::string_view objectName) {
    return ComponentOf<SoundBoard>(scene, objectName);
}

}  // namespace

// --- swipe arithmetic
// -----------------------------------------------------------------------------

Vector2 SceneController::SwipeTravel(Vector2 start, Vector2 position, float dpi) {
    // The negated comparison also catches NaN. Without a usable density the divisions below would
    // give infinite or undefined travel.
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) dpi = kFallbackDpi;
    const Vector2 d = start - position;
    // The result is in hundredths of an inch, so one threshold means the same finger travel on
    // each screen: 80 pixels at 160 dpi give 50.
    return Vector2(100.0f * d.x / dpi, 100.0f * d.y / dpi);
}

bool SceneController::SwipeFires(Vector2 d, Vector2 s) {
    // Takes both measures of one swipe: s is the scaled travel, which must pass the limit on at
    // least one axis, and d is the raw pixel travel, which must pass a floor as well. A travel
    // exactly at a limit does not fire.
    const bool longEnough = std::fabs(s.x) > kSwipeMinX || std::fabs(s.y) > kSwipeMinY;
    return longEnough && d.x * d.x + d.y * d.y > kMinSquaredPixels;
}

SceneController::SwipeResult SceneController::ClassifySwipe(Vector2 s) {
    // d = start - position: a finger moving left gives s.x > 0, moving up gives s.y < 0.
    using Move = PlayerRunController::MoveCommand;
    using Dash = PlayerRunController::DashDirection;
    SwipeResult r;
    const float ax = std::fabs(s.x), ay = std::fabs(s.y);
    // The swipe counts as horizontal while its vertical part is small against the horizontal one.
    // With s = (60, 0) it gives a left turn, and a left dash too if 60 is above kDashMinX.
    if (ay < kHorizontalRatio * ax) {
        if (s.x > kDashMinX) {
            r.moveCommand = Move::LeftTurn;  // and a dash to the left
            r.dash = Dash::Left;
        } else if (s.x < -kDashMinX) {
            r.moveCommand = Move::RightTurn;  // and a dash to the right
            r.dash = Dash::Right;
        } else {
            // Long enough to fire but too short for a dash, so it is a turn alone. s.x is not 0
            // here, because ay cannot be below kHorizontalRatio * 0.
            r.moveCommand = s.x < 0.0f ? Move::RightTurn : Move::LeftTurn;
        }
    }
    // Both tests pass for a diagonal swipe: the vertical command is written last and stays.
    if (ax < kVerticalRatio * ay) r.moveCommand = s.y < 0.0f ? Move::Jump : Move::Duck;
    return r;
}

bool SceneController::InPauseCorner(Vector2 p) const {
    // Touch y grows upwards, as ClassifySwipe shows, so the corner is the region to the right of
    // the point and below it.
    return p.x > pauseCornerPoint.x && p.y < pauseCornerPoint.y;
}

bool SceneController::InBoostButton(Vector2 p) const {
    // The top-left corner has the larger y. With corners (100, 300) and (200, 200) the point (150,
    // 250) is inside, while a point on an edge is outside.
    return boostButtonTopLeft.x < p.x && p.x < boostButtonBottomRight.x &&
           boostButtonBottomRight.y < p.y && p.y < boostButtonTopLeft.y;
}

// --- engine messages
// --------------------------------------------------------------------------------

void SceneController::InitSceneControl() {
    // The lookups depend on the mode the scene starts in. The shop and the list find their objects
    // in their own blocks, and the methods that open or close a screen set touchCamera themselves.
    if (mode == kRunControls) {
        if (GameObject* playerObject = scene().Find(ids::PlayerObject)) {
            player = playerObject->GetComponent<PlayerRunController>();
        }
        vehicleBody =
            vehicleObject ? vehicleObject->gameObject().GetComponent<VehicleBody>() : nullptr;
        if (!player) log().Warning("Scene controller: no PlayerRunController on PlayerObject");
        if (!vehicleBody) log().Warning("Scene controller: vehicleObject carries no VehicleBody");
    } else if (mode == kButtonScreen) {
        if (GameObject* camera = scene().Find(ids::MainCameraObject)) {
            touchCamera = &camera->transform();
        }
    } else if (mode == kMenuCameraScreen) {
        if (GameObject* camera = scene().Find(ids::MenuCameraObject)) {
            touchCamera = &camera->transform();
        }
    }
}

void SceneController::SwipeAndCommandUpdate() {
    // Runs in every mode and before any touch is read, so a pending command needs no input to be
    // carried out.
    PendingCommandStep();
    // The mode blocks in order; each tests the current mode, so an action that switches the mode
    // lets a later block see the same touch in this frame.
    if (mode == kRunControls) RunControlsBlock();
    // Modes kButtonScreen and kMenuCameraScreen share one block. The flag tells it which board
    // plays the tap cue and whether the toggles preview their new icon.
    if (mode == kButtonScreen) ButtonScreenBlock(false);
    if (mode == kShop) ShopBlock();
    if (mode == kListScreen) ListScreenBlock();
    if (mode == kMenuCameraScreen) ButtonScreenBlock(true);
}

// --- pending command ----------------------------------------------------------------------------

void SceneController::PendingCommandStep() {
    // Each code clears the field before its step; codes not listed stay and do nothing.
    switch (pendingCommand) {
        // The code is cleared before the test, so a purchase requested while the shop's input is
        // closed is dropped and not kept for later.
        case 555:
            pendingCommand = 0;
            if (ShopInputEnabled()) ShopBuySelectedItem();
            break;
        // Both codes do the same. The pause is not made here but handed to the flow controller
        // through its command field.
        case 2:
        case 44:
            pendingCommand = 0;
            if (RunFlowController* flow = FlowController())
                flow->command = RunFlowController::kPause;
            break;
        case 3:
            pendingCommand = 0;
            // Locks without testing the lock first.
            if (RequestLoad(ids::SceneForAction22)) actionsLocked = true;
            break;
        // The load needs the recorder's flag. The command is used up even if the recorder is
        // missing or its flag is off.
        case 6: {
            pendingCommand = 0;
            GameObject* object = scene().Find(ids::RunRecorderObject);
            const RunRecorder* recorder = object ? object->GetComponent<RunRecorder>() : nullptr;
            if (recorder && recorder->loadPostRunScene) RequestLoad(ids::PostRunScene);
            break;
        }
        // Takes no step but clears the field; under default the 7 would stay there.
        case 7:
            pendingCommand = 0;
            break;
        // The same two steps as RefreshShopView: start the view, then make panel 3 the one that
        // drags and glides move.
        case 10:
            pendingCommand = 0;
            StartShopPanel3View();
            activeShopPanel = shopPanel3;
            break;
        case 43:
            pendingCommand = 0;
            if (RunFlowController* flow = FlowController())
                flow->command = RunFlowController::kResume;
            break;
        default:
            break;
    }
}

// --- mode 1: run controls
// ---------------------------------------------------------------------------

void SceneController::RunControlsBlock() {
    // Looked up again while missing: the run's objects may come later than this controller.
    if (!player) {
        if (GameObject* playerObject = scene().Find(ids::PlayerObject))
            player = playerObject->GetComponent<PlayerRunController>();
    }
    if (!vehicleBody && vehicleObject)
        vehicleBody = vehicleObject->gameObject().GetComponent<VehicleBody>();
    Input& in = input();
    const int touches = in.touchCount();
    if (!player) {
        // This point is reached every frame while the player is missing, so the warning goes
        // through WarnOnce.
        WarnOnce(warnedPlayer_, "run controls without a player run: touches and buttons ignored");
        return;
    }
    if (touches > 0) {
        currentTouch = in.GetTouch(0);
        SwipeStep(currentTouch);
        // The first finger steers even when others are down, but pause and boost need it to be
        // alone on the screen.
        if (touches == 1) PauseAndBoostStep(currentTouch);
    }
    // Runs after the swipe, so a held button replaces the move command that a swipe wrote in the
    // same frame.
    HeldButtonsStep();
}

void SceneController::SwipeStep(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        swipeStart = touch.position;
        swipeConsumed = false;
    }
    // One touch gives at most one swipe. Until it fires, swipeStart stays where the finger came
    // down, so slow travel adds up over several frames.
    if (touch.phase != TouchPhase::Moved || swipeConsumed) return;
    const Vector2 d = swipeStart - touch.position;
    const Vector2 s = SwipeTravel(swipeStart, touch.position, input().dpi());
    if (!SwipeFires(d, s)) return;
    // Set before the commands are given, so the rest of the same drag is ignored until a new touch
    // begins.
    swipeConsumed = true;
    const SwipeResult r = ClassifySwipe(s);
    // RunControlsBlock has already returned if there is no player, so the handle can be
    // dereferenced here and in the two steps after this one.
    PlayerRunController& run = *player;
    using Move = PlayerRunController::MoveCommand;
    if (r.dash != PlayerRunController::DashDirection::Tilt) {
        // The turn command goes first; the dash starts only outside a zone.
        run.moveCommand =
            r.dash == PlayerRunController::DashDirection::Left ? Move::LeftTurn : Move::RightTurn;
        const VehicleBody* body = vehicleBody.get();
        // Inside a zone the turn command stays but no dash is started. Without a vehicle body the
        // dash is allowed.
        if (!(body && body->insideZone)) {
            StartCoroutine(run.StartDash());
            run.dashDirection = r.dash;
        }
    }
    // Repeats the turn for a flat swipe. For a diagonal one it replaces the turn with a jump or
    // duck, while a dash started above goes on.
    if (r.moveCommand != Move::None) run.moveCommand = r.moveCommand;
}

bool SceneController::PauseAllowed() const {
    // Needs a player. PauseAndBoostStep asks at the start of the tap and again at its end, as the
    // answer can change while the finger is down.
    if (player->crashed) return false;
    // Measured in real time, so a slowed or stopped game clock does not stretch the lock.
    if (!(pauseLockUntil < time().realtimeSinceStartup())) return false;
    // The respawn's slow-motion shot drives the time scale itself; a pause now would lose to it.
    if (GameObject* camera = scene().Find(ids::MainCameraObject)) {
        if (const auto* chase = camera->GetComponent<ChaseCamera>(); chase && chase->ShotRunning())
            return false;
    }
    return true;
}

void SceneController::PauseAndBoostStep(const Touch& touch) {
    PlayerRunController& run = *player;
    if (touch.phase == TouchPhase::Began) {
        // The tap must begin and end in the corner with the pause allowed both times. A finger
        // that slides into the corner from elsewhere is not armed.
        pauseTapArmed = InPauseCorner(touch.position) && PauseAllowed();
        // The boost acts as soon as the finger comes down, without waiting for the release, and
        // needs a standing offer and a player who has not crashed.
        if (InBoostButton(touch.position) && !run.crashed && run.boostOfferActive) {
            StartCoroutine(run.UseStartBoost());
            if (GameObject* tracker = scene().Find(ids::ScoreTrackerObject)) {
                if (auto* score = tracker->GetComponent<ScoreAndAchievements>())
                    score->sceneAwardFlag = true;
            }
        }
    } else if (touch.phase == TouchPhase::Ended && pauseTapArmed) {
        if (InPauseCorner(touch.position) && PauseAllowed()) {
            // Starts the lock that PauseAllowed tests, so a quick second tap cannot ask for
            // another pause.
            pauseLockUntil = time().realtimeSinceStartup() + kPauseLockSeconds;
            if (RunFlowController* flow = FlowController())
                flow->command = RunFlowController::kPause;
        }
    }
}

void SceneController::HeldButtonsStep() {
    // Held, not edge-triggered; the last held one in this order wins.
    using Move = PlayerRunController::MoveCommand;
    Input& in = input();
    PlayerRunController& run = *player;
    if (in.GetButton(ids::MultiplierSuffix))
        run.moveCommand = Move::RightTurn;  // the right-turn button
    if (in.GetButton(ids::LeftTurnButtonName)) run.moveCommand = Move::LeftTurn;
    if (in.GetButton(ids::JumpName)) run.moveCommand = Move::Jump;
    if (in.GetButton(ids::DuckButtonName)) run.moveCommand = Move::Duck;
}

// --- picking ------------------------------------------------------------------------------------

Camera* SceneController::TouchCameraComponent() const {
    Transform* cameraObject = touchCamera.get();
    return cameraObject ? cameraObject->gameObject().GetComponent<Camera>() : nullptr;
}

// Casts a ray through the screen point and returns the struck transform if it carries the tag that
// marks buttons here. The collider goes to lastHit whatever its tag is, because the shop and the
// list read it to recognise their scroll area. A null result can therefore mean a miss or a hit on
// something that is not a button.
Transform* SceneController::Pick(const Camera* camera, Vector2 screenPoint) {
    // Cleared first, so a miss does not leave the hit of an earlier touch for the shop and list
    // blocks to read.
    lastHit = nullptr;
    lastHitTransform = nullptr;
    if (!camera) return nullptr;  // no camera: nothing to pick
    const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    RaycastHit hit;
    if (!physics().Raycast(ray.origin, ray.direction, PhysicsWorld::kInfinity, hit, kPickLayers))
        return nullptr;
    lastHit = hit.collider;
    lastHitTransform = hit.transform;
    if (!hit.collider || !hit.collider->CompareTag(ids::WalkerTagF)) return nullptr;
    return hit.transform;
}

ActionButton* SceneController::ButtonOf(Transform* button) {
    return button ? button->gameObject().GetComponent<ActionButton>() : nullptr;
}

namespace {

// The look of these two buttons shows a setting and not just a press, so the press and release
// code treats them apart.
bool IsToggle(int actionId) {
    return actionId == SceneController::kActionMusicToggle ||
           actionId == SceneController::kActionSoundToggle;
}

// A press ends without its action: the look goes back (the toggles flip their preview back).
void RestoreLook(ActionButton* button, bool togglesFlip) {
    if (!button) return;
    if (togglesFlip && IsToggle(button->actionId)) {
        button->FlipLook();
    } else {
        button->ShowIdle();
    }
}

}  // namespace

// --- modes 2 and 5: button screens
// ----------------------------------------------------------------

void SceneController::PressOrReleaseStep(const Touch& touch, bool togglesFlip) {
    if (touch.phase == TouchPhase::Moved) {
        // Signed movements add up over the touch: 8 right and then 8 left leave 0, while 8 right
        // and 8 up count as 16 in the test below.
        dragSum = dragSum + touch.deltaPosition;
        // The sum of the two components, not the length: equal up and left never cancels.
        if (pressedButton && std::fabs(dragSum.x + dragSum.y) > kDragCancel) {
            RestoreLook(ButtonOf(pressedButton.get()), togglesFlip);
            // With the button forgotten, the release that follows starts no action.
            pressedButton = nullptr;
        }
    } else if (touch.phase == TouchPhase::Ended && pressedButton) {
        // The routine finds its button through pressedButton, which is why the field is not
        // cleared here; the next touch start does that.
        StartCoroutine(StartButtonAction());
    }
}

void SceneController::ButtonScreenBlock(bool menuCamera) {
    Input& in = input();
    // With no finger or several the block does nothing, and pressedButton and dragSum keep their
    // values.
    if (in.touchCount() != 1) return;
    const Touch touch = in.GetTouch(0);
    if (touch.phase != TouchPhase::Began) {
        // The toggles flip their preview back only on the button screen.
        PressOrReleaseStep(touch, !menuCamera);
        return;
    }
    // Cleared before the pick, so a touch on empty space cannot release a button pressed earlier.
    pressedButton = nullptr;
    dragSum = Vector2();
    Transform* button = Pick(TouchCameraComponent(), touch.position);
    if (!button) return;
    // The tap cue: the run's and the post-run screen's main board, or the menus' second board.
    std::string_view boardObject;
    if (menuCamera) {
        boardObject = ids::SecondSoundBoardObject;
    } else if (const std::string& level = scene().loadedLevelName();
               level == ids::RunScene || level == ids::PostRunScene) {
        boardObject = ids::MainCameraObject;
    }
    if (!boardObject.empty()) {
        if (SoundBoard* board = BoardOf(scene(), boardObject)) board->PlayButtonTap();
    }
    pressedButton = button;
    // On the button screen the toggles preview the new setting's icon at once. A button
    // without an ActionButton keeps its look.
    if (ActionButton* look = ButtonOf(button)) {
        if (!menuCamera && IsToggle(look->actionId)) {
            look->FlipLook();
        } else {
            look->ShowPressed();
        }
    }
}

// --- mode 3: shop -------------------------------------------------------------------------------

float SceneController::ShopPanelMove(int panel, float localX, float v, bool glide, float dpi) {
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) dpi = kFallbackDpi;
    // At 200 dpi and v = 10 a drag step is 10 x 0.003 x 200 x 0.007 = 0.042, and a glide step is
    // 10 x 0.001 x 200 x 0.01 = 0.02.
    const float bounded = glide ? v * 0.001f * dpi * 0.01f : v * 0.003f * dpi * 0.007f;
    switch (panel) {
        case 1:
            // The limit is tested for the direction of travel and against the position before the
            // step. A panel at 1.07 moves no further right but can still go left.
            if ((v > 0.0f && localX < 1.07f) || (v < 0.0f && localX > -1.75f)) return bounded;
            return 0.0f;
        case 2:
            // The right limit is that of panel 1; the left one lies further out, at -4.1 instead
            // of -1.75.
            if ((v > 0.0f && localX < 1.07f) || (v < 0.0f && localX > -4.1f)) return bounded;
            return 0.0f;
        case 3:
            // No bounds; the drag does not scale with the density, the glide does.
            return glide ? v * 0.001f * dpi * 0.01f : v * 0.003f;
        default:
            // An active panel that is none of the three gets number 0 from MoveShopPanel and does
            // not move.
            return 0.0f;
    }
}

void SceneController::MoveShopPanel(float v, bool glide) {
    Transform* panel = activeShopPanel.get();
    if (!panel) return;
    int which = 0;
    // The active panel is not null here, so it cannot match a handle that is still empty.
    if (panel == shopPanel1.get()) which = 1;
    if (panel == shopPanel2.get()) which = 2;
    if (panel == shopPanel3.get()) which = 3;
    const float dx = ShopPanelMove(which, panel->localPosition().x, v, glide, input().dpi());
    if (dx != 0.0f) panel->Translate(Vector3(dx, 0.0f, 0.0f));
}

void SceneController::ShopBlock() {
    // What is missing is looked up every frame, before the touch is read.
    const std::array<Handle<Transform>*, 3> panels{&shopPanel1, &shopPanel2, &shopPanel3};
    for (size_t i = 0; i < panels.size(); ++i) {
        if (*panels[i]) continue;
        if (GameObject* object = scene().Find(ids::ShopPanelObjects[i]))
            *panels[i] = &object->transform();
    }
    // Panel 1 is the default while no panel has been made active, and also when the active one is
    // gone.
    if (!activeShopPanel) activeShopPanel = shopPanel1;
    // The lookup is repeated until the shop is found. The frame that finds it also clears its
    // tapped item, so the shop begins with none.
    if (!shop && FindShop()) SetShopTouchedItem(nullptr);

    Input& in = input();
    // No finger and several fingers are treated alike: the panel glides.
    if (in.touchCount() != 1) {
        ShopGlideStep();
        return;
    }
    const Touch touch = in.GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        pressedButton = nullptr;
        SetShopTouchedItem(nullptr);
        // The shop picks through the scene's current camera, while the button screens and the list
        // use touchCamera.
        Transform* button = Pick(Camera::Current(scene()), touch.position);
        // Read from lastHit and not from the returned button, because Pick gives null for a
        // collider with the scroll area's tag.
        if (const Collider* hit = lastHit.get()) {
            if (hit->CompareTag(ids::ScrollAreaTag)) {
                dragMoved = false;
                glideVelocity = 0.0f;
                carouselTouched = true;
                SetShopTouchedItem(nullptr);
            } else {
                carouselTouched = false;
            }
        }
        if (button) {
            pressedButton = button;
            if (ActionButton* look = ButtonOf(button)) look->ShowPressed();
            PlayCarouselTouch();
        }
        return;
    }
    if (carouselTouched) {
        if (touch.phase == TouchPhase::Moved) {
            if (activeShopPanel && ShopInputEnabled()) {
                lastDelta = touch.deltaPosition;
                const float dx = lastDelta.x;
                MoveShopPanel(dx, false);
                // One movement above 0.5 pixels makes the touch a drag. Its release is then no
                // tap, and ShopGlideStep may move the panel afterwards.
                if (!dragMoved && std::fabs(dx) > 0.5f) dragMoved = true;
            }
        } else if (touch.phase == TouchPhase::Ended) {
            // Makes the first glide step after this release take a new release time.
            glideStarted = false;
            carouselTouched = false;
            // The last movement stands for the speed at release: 12 starts a glide at 12, while 2
            // or less stops the panel where it is.
            if (std::fabs(lastDelta.x) > 2.0f) {
                glideVelocity = lastDelta.x;
            } else {
                glideVelocity = 0.0f;
                lastDelta.x = 0.0f;
            }
            if (!dragMoved) {
                // A tap: the button's action, or the item under the finger goes to the shop.
                if (pressedButton) StartCoroutine(StartButtonAction());
                // Moved and Ended do not pick again, so this is still the collider the finger
                // struck when it came down. An item is recognised by its object's name.
                const Collider* hit = lastHit.get();
                if (hit && hit->gameObject().name == ids::CompareTextA && ShopPresent())
                    SetShopTouchedItem(&hit->transform());
            }
        }
        return;
    }
    // For a touch that did not begin on the scroll area. The press is not cancelled by dragging
    // here, unlike in PressOrReleaseStep.
    if (touch.phase == TouchPhase::Ended && pressedButton) StartCoroutine(StartButtonAction());
}

void SceneController::ShopGlideStep() {
    // The first frame without a single finger marks the release; later glide frames keep that
    // time.
    if (!glideStarted) {
        glideStarted = true;
        releaseTime = time().time();
    }
    // After a plain tap there is no movement to carry on.
    if (!dragMoved) return;
    // The speed holds for |0.002 x last delta| seconds, then decays until t reaches 1.
    const float t = time().time() - (releaseTime + std::fabs(0.002f * lastDelta.x));
    // Before the hold ends t is negative and Lerp keeps the speed. With a last delta of 50 the
    // hold is 0.1 s, so 0.3 s after the release t is 0.2 and each frame takes a fifth of the speed
    // still left.
    glideVelocity = Mathf::Lerp(glideVelocity, 0.0f, t);
    // The glide passes the same limits as a drag, so it stops at the panel's end even while speed
    // is left.
    MoveShopPanel(glideVelocity, true);
}

// --- mode 4: list screen ------------------------------------------------------------------------

void SceneController::MoveList(float dy, float factor) {
    Transform* anchor = listAnchor.get();
    if (!anchor) return;
    const float y = anchor->localPosition().y;
    // The limits work by direction: at y = 16 the list goes no higher but can still come down, and
    // at 1.4 it is the other way round.
    if ((dy > 0.0f && y < 16.0f) || (dy < 0.0f && y > 1.4f))
        anchor->Translate(Vector3(0.0f, dy * factor, 0.0f));
}

void SceneController::ListScreenBlock() {
    if (!listAnchor) {
        if (GameObject* anchor = scene().Find(ids::AchievementListAnchor))
            listAnchor = &anchor->transform();
        // The shop uses the same scroll fields, so a scroll or glide left over from another screen
        // is ended before the list is used.
        glideStarted = false;
        carouselTouched = false;
    }
    Input& in = input();
    if (in.touchCount() != 1) {
        ListGlideStep();
        return;
    }
    const Touch touch = in.GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        pressedButton = nullptr;
        dragSum = Vector2();
        Transform* button = Pick(TouchCameraComponent(), touch.position);
        // As in the shop, the scroll area is known by lastHit's tag. A touch on it stops a running
        // glide.
        if (const Collider* hit = lastHit.get(); hit && hit->CompareTag(ids::ScrollAreaTag)) {
            glideStarted = false;
            dragMoved = false;
            glideVelocity = 0.0f;
            carouselTouched = true;
        }
        if (button) {
            pressedButton = button;
            if (ActionButton* look = ButtonOf(button)) look->ShowPressed();  // no sound here
        }
        return;
    }
    if (carouselTouched) {
        // A touch that began on the list never starts an action.
        if (touch.phase == TouchPhase::Moved) {
            lastDelta = touch.deltaPosition;
            const float dy = lastDelta.y;
            // A movement of 10 shifts the list by 0.06 while dragging; the same value as glide
            // speed shifts it by 0.02 a frame.
            MoveList(dy, 0.006f);
            // The limit is 3 here and 0.5 in the shop. In the list it decides just whether a glide
            // follows, since a touch on the list has no tap action.
            if (!dragMoved && std::fabs(dy) > 3.0f) dragMoved = true;
        } else if (touch.phase == TouchPhase::Ended) {
            // A slower release leaves the speed at the 0 set when the touch began.
            if (std::fabs(lastDelta.y) > 2.0f) glideVelocity = lastDelta.y;
            carouselTouched = false;
        }
        return;
    }
    // Touches that began off the scroll area use the common press step, so a long drag cancels the
    // button.
    PressOrReleaseStep(touch, false);
}

void SceneController::ListGlideStep() {
    if (!glideStarted) {
        glideStarted = true;
        releaseTime = time().time();
    }
    if (!dragMoved) return;
    // The hold and decay of ShopGlideStep, driven by the vertical movement: a last delta of -30
    // holds the speed for 0.06 s.
    const float t = time().time() - (releaseTime + std::fabs(0.002f * lastDelta.y));
    glideVelocity = Mathf::Lerp(glideVelocity, 0.0f, t);
    MoveList(glideVelocity, 0.002f);
}

// --- actions ------------------------------------------------------------------------------------

SceneController::ActionGuard SceneController::GuardOf(int actionId) {
    // Just a table of conditions without side effects. ActionButtonRoutine applies them: locked
    // refuses the action while a lock or a load is set, locks takes the lock, and shopInput needs
    // a shop that accepts input.
    ActionGuard g;
    g.known = true;
    switch (actionId) {
        case kActionLoadRun:
        case kActionLeaveRun:
        case kActionMainMenu:
        case kActionReturnToMenu:
        case kActionRunLoader:
        case kActionMissions:
        case kActionMutedRun:
        case kActionOpenPanelA:
        case kActionOpenPanelB:
        case kActionLeaveRunForShop:
            // These actions leave the scene or open the panel. They test the lock and also take
            // it, so a second tap is refused while the first is being carried out.
            g.locked = g.locks = true;
            break;
        case kActionLeaveShop:
            g.locked = g.locks = g.shopInput = true;
            break;
        case kActionShopPanelA:
        case kActionShopPanelB:
        case kActionBuy:
        case kActionShopPanel3:
            g.shopInput = true;
            break;
        case kActionLeaderboard:
        case kActionOpenScreenB:
        case kActionMoreApps:
            // Refused while the lock is held but not taking it, so the other buttons still work
            // afterwards.
            g.locked = true;
            break;
        case kActionClosePanel:
        case kActionClosePanelWithCue:
        case kActionDismissPrompt:
        case kActionAcceptPrompt:
            // The lock itself is released in CloseLinkPanel, which all four of these actions call.
            g.unlocks = true;
            break;
        case kActionBackToResults:
        case kActionResumeRun:
        case kActionReloadRun:
        case kActionCloseScreenA:
        case kActionCloseScreenB:
        case kActionMusicToggle:
        case kActionSoundToggle:
            // No condition is set, so these run even while actionsLocked or loadStarted is true.
            break;
        default:
            g.known = false;
            break;
    }
    return g;
}

bool SceneController::LeavesThroughLoader(int generation) {
    // Generations 1 to 6, 8 and 9 go through the loader scene. 7, 0 and anything from 10 up load
    // the target directly.
    return (generation >= 1 && generation <= 6) || generation == 8 || generation == 9;
}

Routine SceneController::StartButtonAction() {
    return ActionButtonRoutine();
}

Routine SceneController::ActionButtonRoutine() {
    ActionButton* button = ButtonOf(pressedButton.get());
    if (!button) co_return;                 // a pick without an ActionButton does nothing
    const int actionId = button->actionId;  // read once, at the start
    // A toggle keeps the look it has now; MusicToggle and SoundToggle set the final one from the
    // stored value.
    if (!IsToggle(actionId)) button->ShowIdle();
    const ActionGuard guard = GuardOf(actionId);
    if (!guard.known) co_return;
    if (guard.locked && (actionsLocked || loadStarted)) co_return;
    if (guard.shopInput && !ShopInputEnabled()) co_return;
    // Taken after all tests have passed. Set any earlier, a shop action refused for closed input
    // would leave the lock held.
    if (guard.locks) actionsLocked = true;
    // Awaited here because it waits between the flash and the results; RunAction has no case for
    // this id.
    if (actionId == kActionBackToResults) {
        co_await BackToResultsRoutine();
        co_return;
    }
    RunAction(actionId, *button);
}

Routine SceneController::BackToResultsRoutine() {
    if (ScreenFader* fader = FaderOf(scene(), ids::RunFaderObject))
        StartCoroutine(fader->FlashScreenAndWait());
    // A fixed wait that does not depend on the fader, so the results follow even in a scene
    // without one.
    co_await WaitForSeconds(0.3f);
    if (RunResultsScreen* results = RunResultsScreen::Find(scene())) {
        StartCoroutine(results->ReturnToResults());
    } else {
        log().Warning("Scene controller: no RunResultsScreen on {}", ids::ResultsScreenObject);
    }
}

// Carries out an action that ActionButtonRoutine has already let through. It tests no locks
// itself, so a new caller would have to do so first.
void SceneController::RunAction(int actionId, ActionButton& button) {
    switch (actionId) {
        case kActionLoadRun:
            RequestLoad(ids::RunScene);
            break;
        case kActionLeaveRun:
        case kActionLeaveRunForShop:
            LeaveRun(actionId == kActionLeaveRunForShop);
            break;
        case kActionShopPanelA:
            // The request numbers and the panel fields run crosswise: request 2 goes with
            // shopPanel1, and request 1 in the next case with shopPanel2.
            SetShopPanelRequest(2);
            activeShopPanel = shopPanel1;
            break;
        case kActionShopPanelB:
            SetShopPanelRequest(1);
            activeShopPanel = shopPanel2;
            break;
        case kActionLeaveShop: {
            // LeaveRun stores 1 under this key, and ReturnToMenuRoutine stores 0.
            const int32_t left = PrefAccess(prefs()).GetInt(keys::LeftRunSceneFlag);
            if (ScreenFader* fader = FaderOf(scene(), ids::MenuFaderObject)) fader->DimScreen();
            // Closed before the load, so the shop takes no drag or purchase from this controller
            // until the scene changes.
            SetShopInputEnabled(false);
            // Only a left run goes back to the post-run screen; any other value to the menu.
            RequestLoad(left == 1 ? ids::PostRunScene : ids::MainMenuScene);
            break;
        }
        case kActionBuy:
            ShopBuySelectedItem();
            break;
        case kActionShopPanel3:
            StartShopPanel3View();
            activeShopPanel = shopPanel3;
            break;
        case kActionLeaderboard:
            services().leaderboard().ShowLeaderboardUI();
            break;
        case kActionResumeRun:
            if (RunFlowController* flow = FlowController())
                flow->command = RunFlowController::kResume;
            break;
        case kActionClosePanel:
            CloseLinkPanel();
            break;
        case kActionClosePanelWithCue:
            CloseLinkPanel();
            StartDelayedCue();
            break;
        case kActionMainMenu:
            RequestLoad(ids::MainMenuScene);
            break;
        case kActionReloadRun:
            // The resume first: its fades then stop at the load, which puts the time scale to 1.
            if (RunFlowController* flow = FlowController()) StartCoroutine(flow->ResumeRun());
            RequestLoad(ids::RunScene);
            break;
        case kActionReturnToMenu:
            // Run as a routine because it covers the screen and waits before it loads.
            StartCoroutine(StartReturnToMenu());
            break;
        case kActionRunLoader:
            RequestLoad(ids::SceneForAction22);
            break;
        case kActionMissions:
            // MenuButton::LeavePostRunPage reads this 1 and then goes to the main menu instead of
            // the post-run scene.
            PrefAccess(prefs()).SetInt(keys::MissionsPageRequest, 1);
            RequestLoad(ids::MissionsScene);
            break;
        case kActionCloseScreenA:
            CloseSceneScreenA();
            break;
        case kActionOpenScreenB:
            OpenSceneScreenB();
            break;
        case kActionCloseScreenB:
            CloseSceneScreenB();
            break;
        case kActionMoreApps:
            services().interstitialAds().ShowMoreApps();
            break;
        case kActionMutedRun:
            // Mutes the source without touching the stored music setting or the source's enabled
            // state, which belong to MusicToggle.
            if (AudioSource* source = SourceOf(scene(), ids::MusicObject)) source->setMute(true);
            RequestLoad(ids::RunScene);
            break;
        case kActionOpenPanelA:
            // Both panel actions open the same panel. They differ in the id given to its button A,
            // which decides whether closing it also starts the delayed cue.
            OpenLinkPanel(kActionClosePanel);
            break;
        case kActionOpenPanelB:
            OpenLinkPanel(kActionClosePanelWithCue);
            break;
        case kActionDismissPrompt:
        case kActionAcceptPrompt: {
            CloseLinkPanel();
            if (GameObject* panel = scene().Find(ids::LinkPromptObject)) {
                // Part D is hidden here because CloseLinkPanel leaves it alone;
                // MainMenuLayout::ShowLinkPrompt shows it, while OpenLinkPanel does not.
                if (Transform* partD = panel->transform().Find(ids::LinkPromptPartD)) {
                    if (auto* renderer = partD->gameObject().GetComponent<Renderer>())
                        renderer->setEnabled(false);
                }
            }
            PrefAccess stored(prefs());
            if (actionId == kActionDismissPrompt) {
                // Starts the count of MainMenuLayout again from 0, so the prompt can come back
                // after more visits. The accepted flag in the other branch stops that count.
                stored.SetInt(keys::LinkPromptMenuVisits, 0);
            } else {
                // Only the configured https address opens, without a shell.
                ExternalLink& link = services().externalLink();
                if (!link.Open(link.url()))
                    log().Warning("Scene controller: no usable external address is configured");
                stored.SetInt(keys::LinkPromptAccepted, 1);
            }
            break;
        }
        case kActionMusicToggle:
            MusicToggle(button);
            break;
        case kActionSoundToggle:
            SoundToggle(button);
            break;
        default:
            break;
    }
}

// --- level loads --------------------------------------------------------------------------------

bool SceneController::LevelExists(std::string_view level) const {
    return content().LevelIndex(level) >= 0;
}

// Tests the level before anything else, so an unknown name leaves the time scale and loadStarted
// as they were. The result tells the caller whether a load was asked for; pending command 3 takes
// the lock on that basis.
bool SceneController::RequestLoad(std::string_view level, bool background) {
    if (!LevelExists(level)) {
        log().Error("{}: level {} is not in the game; nothing is loaded", gameObject().name, level);
        return false;
    }
    // The scene may be paused: the next one must not start at the pause's time scale.
    if (RunFlowController* flow = FlowController()) {
        flow->ReleasePauseForLoad();
    } else {
        time().setTimeScale(1.0f);
    }
    // From here on actions with a locked guard are refused. Nothing in this class sets the flag
    // back to false.
    loadStarted = true;
    if (background) {
        scene().LoadLevelAsync(level);
    } else {
        scene().LoadLevel(level);
    }
    return true;
}

void SceneController::LeaveRun(bool forShop) {
    const bool viaLoader = LeavesThroughLoader(services().deviceInfo().generation());
    // The loader scene carries LoadingScreenA, which then loads MenuReturnScene, so both ways end
    // in the same place.
    const std::string_view level = viaLoader ? ids::MenuReturnLoaderScene : ids::MenuReturnScene;
    // Without the level to go to the run stays as it is, rather than dimmed and half left.
    if (!LevelExists(level)) {
        log().Error("{}: level {} is not in the game; the run stays", gameObject().name, level);
        return;
    }
    if (ScreenFader* runFader = FaderOf(scene(), ids::RunFaderObject)) {
        // The preset colour is applied before the dimming starts, and just in the run scene;
        // elsewhere the fader keeps the colour it has.
        if (scene().loadedLevelName() == ids::RunScene) runFader->SetFaderPresetColor();
        runFader->DimScreen();
    }
    // The HUD is dimmed as well when the target is loaded directly; on the way through the loader
    // scene it is left alone.
    if (!viaLoader) {
        if (ScreenFader* hudFader = FaderOf(scene(), ids::HudFaderObject))
            hudFader->DimScreenDeep();
    }
    PrefAccess stored(prefs());
    // Written before the load is requested, so the scenes that follow can read how the run was
    // left. The shop flag is added just for the way into the shop.
    stored.SetInt(keys::LeftRunSceneFlag, 1);
    if (forShop) stored.SetInt(keys::ShopPassThroughFlag, 1);
    RequestLoad(level);
}

Routine SceneController::StartReturnToMenu() {
    return ReturnToMenuRoutine();
}

Routine SceneController::ReturnToMenuRoutine() {
    // Set before the wait and not just by RequestLoad, so no guarded action can start during the
    // 0.66 s. This also covers callers that start the routine by name without taking the lock.
    loadStarted = true;
    // With 0 stored, leaving the shop later leads to the main menu.
    PrefAccess(prefs()).SetInt(keys::LeftRunSceneFlag, 0);
    if (ScreenFader* fader = FaderOf(scene(), ids::MenuFaderObject)) fader->CoverScreen();
    if (ScreenFader* fader = FaderOf(scene(), ids::SpotFaderObject)) fader->DimScreenDeep();
    co_await WaitForSeconds(0.66f);
    RequestLoad(ids::MenuReturnScene, false);
}

// --- the link prompt's panel
// ----------------------------------------------------------------------

namespace {

// Accepts null, so the result of a Find can be passed in directly and a missing part is skipped.
void SetRendererEnabled(Transform* t, bool on) {
    if (!t) return;
    if (auto* renderer = t->gameObject().GetComponent<Renderer>()) renderer->setEnabled(on);
}

void SetColliderEnabled(Transform* t, bool on) {
    if (!t) return;
    if (auto* collider = t->gameObject().GetComponent<Collider>()) collider->setEnabled(on);
}

}  // namespace

void SceneController::OpenLinkPanel(int buttonAction) {
    GameObject* panel = scene().Find(ids::LinkPromptObject);
    if (!panel) {
        log().Warning("Scene controller: no {} in this scene", ids::LinkPromptObject);
        return;
    }
    Transform& root = panel->transform();
    SetRendererEnabled(&root, true);
    Transform* buttonA = root.Find(ids::LinkPromptButtonA);
    SetRendererEnabled(buttonA, true);
    SetColliderEnabled(buttonA, true);
    // The panel is shared and button A keeps the id of the last opening, so it has to be set each
    // time.
    if (ActionButton* a = ButtonOf(buttonA)) a->actionId = buttonAction;
    Transform* buttonB = root.Find(ids::LinkPromptButtonB);
    SetRendererEnabled(buttonB, true);
    SetColliderEnabled(buttonB, true);
    SetRendererEnabled(root.Find(ids::LinkPromptPartC), true);
}

void SceneController::CloseLinkPanel() {
    if (GameObject* panel = scene().Find(ids::LinkPromptObject)) {
        Transform& root = panel->transform();
        SetRendererEnabled(&root, false);
        for (std::string_view name : {ids::LinkPromptButtonA, ids::LinkPromptButtonB}) {
            Transform* button = root.Find(name);
            SetRendererEnabled(button, false);
            // The collider goes off with the picture; otherwise a ray could still pick the hidden
            // button.
            SetColliderEnabled(button, false);
        }
        SetRendererEnabled(root.Find(ids::LinkPromptPartC), false);
    }
    // Stands outside the test, so the lock is released even when the scene has no such panel.
    // Otherwise the guarded buttons would stay refused.
    actionsLocked = false;
}

// --- the two toggles ----------------------------------------------------------------------------

void SceneController::MusicToggle(ActionButton& button) {
    PrefAccess stored(prefs());
    const int32_t music = stored.GetInt(keys::MusicEnabled);
    AudioSource* source = SourceOf(scene(), ids::MusicObject);
    MusicSequencer* sequencer = ComponentOf<MusicSequencer>(scene(), ids::MusicObject);
    // Any stored value but 0 counts as on.
    if (music != 0) {
        stored.SetInt(keys::MusicEnabled, 0);
        // Saved at once, so the choice does not depend on a later save elsewhere.
        prefs().Save();
        // In both toggles the pressed look stands for off and the idle look for on, matching the
        // preview made by FlipLook at touch start.
        button.ShowPressed();
        if (source) source->setEnabled(false);
        if (sequencer) sequencer->musicOn = false;
    } else {
        // The toggles store 0 or 1 and nothing else. This matters to MainMenuLayout and
        // MenuSounds, which take exactly 1 as on.
        stored.SetInt(keys::MusicEnabled, 1);
        log().Info("{}{}", ids::MusicOnLogText, stored.GetInt(keys::MusicEnabled));
        prefs().Save();
        button.ShowIdle();
        if (source) source->setEnabled(true);
        if (sequencer) sequencer->musicOn = true;
        if (source) source->Play();
    }
}

void SceneController::SoundToggle(ActionButton& button) {
    PrefAccess stored(prefs());
    // For whole numbers this means 1 and above is on, while 0 and negative values are off.
    // MusicToggle differs: there -1 counts as on.
    const bool wasOn = static_cast<float>(stored.GetInt(keys::SoundEnabled)) > 0.5f;
    const bool on = !wasOn;
    stored.SetInt(keys::SoundEnabled, on ? 1 : 0);
    prefs().Save();
    if (on) {
        button.ShowIdle();
    } else {
        button.ShowPressed();
    }
    const Scene& s = scene();
    // The run scene has five switched sources and two boards; in other scenes the second board's
    // object is the one that is switched.
    if (s.loadedLevelName() == ids::RunScene) {
        for (std::string_view name :
             {ids::MainCameraObject, ids::SwitchedAudioObjectA, ids::SwitchedAudioObjectB,
              ids::SecondSoundBoardObject, ids::SwitchedAudioObjectC}) {
            if (AudioSource* source = SourceOf(s, name)) source->setEnabled(on);
        }
        if (on) {
            // Of the five sources these two are also started again; the other three are just
            // enabled.
            for (std::string_view name : {ids::SwitchedAudioObjectA, ids::SwitchedAudioObjectB}) {
                if (AudioSource* source = SourceOf(s, name)) source->Play();
            }
        }
        // A board has its own soundOn flag beside the source's enabled state, so both are set to
        // keep them in step.
        for (std::string_view name : {ids::MainCameraObject, ids::SecondSoundBoardObject}) {
            if (SoundBoard* board = BoardOf(s, name)) board->soundOn = on;
        }
    } else {
        if (AudioSource* source = SourceOf(s, ids::SecondSoundBoardObject)) source->setEnabled(on);
        if (SoundBoard* board = BoardOf(s, ids::SecondSoundBoardObject)) board->soundOn = on;
    }
}

// --- screens A and B ----------------------------------------------------------------------------

namespace {

void SetCameraOf(const Scene& scene, std::string_view objectName, bool on) {
    if (auto* camera = ComponentOf<Camera>(scene, objectName)) camera->setEnabled(on);
}

Transform* TransformOf(const Scene& scene, std::string_view objectName) {
    GameObject* object = scene.Find(objectName);
    return object ? &object->transform() : nullptr;
}

// Removes the screen instance of that name at once from lookups (it goes at the end of the
// frame), so a screen opened again in the same frame replaces it instead of stacking.
void RemoveScreen(Scene& scene, std::string_view name) {
    if (GameObject* old = scene.Find(name)) {
        old->SetActive(false);
        scene.Destroy(old);
    }
}

// A new instance of the holder's prefab, named `name`, under the camera object `cameraName`
// at local (0, 0, 0); built at the controller's pose. Nothing is made when a part is missing.
void PlaceScreen(Scene& scene, const Transform& at, bool screenA, std::string_view name,
                 std::string_view cameraName, Log& log) {
    // Comes before the checks, so an old screen goes away even if the new one cannot be built.
    RemoveScreen(scene, name);
    GameObject* holderObject = scene.Find(ids::SceneDataObject);
    const SceneDataHolder* holder =
        holderObject ? holderObject->GetComponent<SceneDataHolder>() : nullptr;
    Transform* prefab =
        holder ? (screenA ? holder->screenPrefabA : holder->screenPrefabB).get() : nullptr;
    Transform* camera = TransformOf(scene, cameraName);
    if (!prefab || !camera) {
        log.Warning("Scene controller: screen {} needs {} with its prefab and {}", name,
                    ids::SceneDataObject, cameraName);
        return;
    }
    GameObject& screen = scene.Instantiate(prefab->gameObject(), at.position(), at.rotation());
    screen.name = std::string(name);
    // The parent is set first, so that the local zero below is measured from the camera and not
    // from the scene's origin.
    screen.transform().SetParent(camera);
    screen.transform().setLocalPosition(Vector3::zero());
}

}  // namespace

void SceneController::OpenSceneScreenA() {
    Scene& s = scene();
    // The screen is built between the two camera switches: the main camera goes off, the screen is
    // placed under the other camera, and that one comes on. Picks must then go through the same
    // camera, so touchCamera follows.
    SetCameraOf(s, ids::MainCameraObject, false);
    PlaceScreen(s, transform(), true, ids::ScreenAObject, ids::SwitchCameraObject, log());
    SetCameraOf(s, ids::SwitchCameraObject, true);
    touchCamera = TransformOf(s, ids::SwitchCameraObject);
    mode = kListScreen;
}

void SceneController::CloseSceneScreenA() {
    Scene& s = scene();
    SetCameraOf(s, ids::SwitchCameraObject, false);
    RemoveScreen(s, ids::ScreenAObject);
    SetCameraOf(s, ids::MainCameraObject, true);
    // Set to the menu camera whatever it was before the screen opened, because kMenuCameraScreen
    // picks its buttons through that camera.
    touchCamera = TransformOf(s, ids::MenuCameraObject);
    mode = kMenuCameraScreen;
}

void SceneController::OpenSceneScreenB() {
    Scene& s = scene();
    SetCameraOf(s, ids::MainCameraObject, false);
    PlaceScreen(s, transform(), false, ids::ScreenBObject, ids::ScreenBCameraObject, log());
    SetCameraOf(s, ids::ScreenBCameraObject, true);
    // Screen B also switches the menu camera off, which screen A does not; CloseSceneScreenB has
    // to switch it on again.
    SetCameraOf(s, ids::MenuCameraObject, false);
    touchCamera = TransformOf(s, ids::ScreenBCameraObject);
    // In this mode a pressed toggle previews its new icon at once, which kMenuCameraScreen does
    // not do.
    mode = kButtonScreen;
}

void SceneController::CloseSceneScreenB() {
    Scene& s = scene();
    SetCameraOf(s, ids::ScreenBCameraObject, false);
    RemoveScreen(s, ids::ScreenBObject);
    SetCameraOf(s, ids::MainCameraObject, true);
    SetCameraOf(s, ids::MenuCameraObject, true);
    touchCamera = TransformOf(s, ids::MenuCameraObject);
    // Both close methods end in this mode, so the menu's buttons react again however the player
    // came back.
    mode = kMenuCameraScreen;
}

// --- the shop's side ----------------------------------------------------------------------------
// The only places that reach the shop screen (ShopScreen on ShopObject, found in mode 3): its
// input gate, the tapped item, the panel request, the purchase and the view of the third panel.

bool SceneController::ShopPresent() const {
    return static_cast<bool>(shop);
}

bool SceneController::ShopInputEnabled() const {
    // False without a shop as well, so actions that need the shop are refused in other scenes.
    return shop && shop->inputEnabled;
}

void SceneController::SetShopInputEnabled(bool on) {
    if (ShopScreen* s = shop.get()) s->inputEnabled = on;
}

void SceneController::SetShopTouchedItem(Transform* item) {
    // Null clears the choice; ShopBlock passes it at the start of each touch.
    if (ShopScreen* s = shop.get()) s->touchedItem = item;
}

void SceneController::SetShopPanelRequest(int request) {
    if (ShopScreen* s = shop.get()) s->shopPanelRequest = request;
}

void SceneController::ShopBuySelectedItem() {
    if (ShopScreen* s = shop.get()) s->BuySelectedItem();
}

void SceneController::StartShopPanel3View() {
    // Also called by the shop's own start, before this controller's first frame has found it.
    // Hosted here; the routine ends by itself when the shop is gone after its wait.
    if (ShopScreen* s = FindShop()) StartCoroutine(s->ShowShopPanel3());
}

ShopScreen* SceneController::FindShop() {
    // The handle is empty before the first find and again once the shop's object is gone, and the
    // lookup is then repeated. Null means there is no shop in this scene.
    if (!shop) {
        GameObject* object = scene().Find(ids::ShopObject);
        shop = object ? object->GetComponent<ShopScreen>() : nullptr;
    }
    return shop.get();
}

void SceneController::RefreshShopView() {
    // The same steps as the panel 3 button, but without its test of the shop's input, so it also
    // works while that input is closed.
    StartShopPanel3View();
    activeShopPanel = shopPanel3;
}

// --- the menus' sound cues -----------------------------------------------------------------------

void SceneController::PlayCarouselTouch() {
    if (MenuSounds* sounds = ComponentOf<MenuSounds>(scene(), ids::MainCameraObject))
        sounds->PlayCarouselTouch();
}

void SceneController::StartDelayedCue() {
    if (SoundTrigger* trigger = ComponentOf<SoundTrigger>(scene(), ids::SoundTriggerObject))
        StartCoroutine(trigger->StartDelayedCue());
}

// --- lookups
// ----------------------------------------------------------------------------------------

RunFlowController* SceneController::FlowController() const {
    // Looked up on each call and not kept, so it is found even if it appears later than this
    // controller. In a scene without a run the result is null, and callers then skip the pause or
    // resume.
    GameObject* root = scene().Find(ids::ControlRootObject);
    Transform* child = root ? root->transform().Find(ids::FlowControllerChild) : nullptr;
    return child ? child->gameObject().GetComponent<RunFlowController>() : nullptr;
}

void SceneController::WarnOnce(bool& warned, const char* what) const {
    // The flag belongs to the caller, so each kind of message can have its own and is logged once
    // for it.
    if (warned) return;
    warned = true;
    log().Warning("Scene controller: {}", what);
}

SB_REGISTER_COMPONENT(SceneController) {
    using S = SceneController;
    t.Field("player", &S::player);
    t.Field("vehicleObject", &S::vehicleObject);
    t.Field("vehicleBody", &S::vehicleBody);
    t.Field("lastHit", &S::lastHit);
    t.Field("lastHitTransform", &S::lastHitTransform);
    t.Field("pressedButton", &S::pressedButton);
    t.Field("touchCamera", &S::touchCamera);
    t.Field("listAnchor", &S::listAnchor);
    t.Field("shopPanel1", &S::shopPanel1);
    t.Field("shopPanel2", &S::shopPanel2);
    t.Field("shopPanel3", &S::shopPanel3);
    t.Field("activeShopPanel", &S::activeShopPanel);
    t.Field("shop", &S::shop);
    t.Field("dragSum", &S::dragSum);
    t.Field("lastDelta", &S::lastDelta);
    t.Field("mode", &S::mode);
    t.Field("pauseLockUntil", &S::pauseLockUntil);
    t.Field("carouselTouched", &S::carouselTouched);
    t.Field("releaseTime", &S::releaseTime);
    t.Field("glideStarted", &S::glideStarted);
    t.Field("glideVelocity", &S::glideVelocity);
    t.Field("dragMoved", &S::dragMoved);
    t.Field("pendingCommand", &S::pendingCommand);
    t.Field("pauseTapArmed", &S::pauseTapArmed);
    t.Field("actionsLocked", &S::actionsLocked);
    t.Field("loadStarted", &S::loadStarted);
    t.Field("pauseCornerPoint", &S::pauseCornerPoint);
    t.Field("boostButtonTopLeft", &S::boostButtonTopLeft);
    t.Field("boostButtonBottomRight", &S::boostButtonBottomRight);
    t.Field("swipeStart", &S::swipeStart);
    t.Field("swipeConsumed", &S::swipeConsumed);
    t.Start(&S::InitSceneControl);
    t.Update(&S::SwipeAndCommandUpdate);
    t.Method("RefreshShopView", &S::RefreshShopView);
    // These three setters are registered under names from ids, so a caller by name has to use the
    // same constants. The other methods use literal names, which have to change together with the
    // places that call them.
    t.Method(std::string(ids::SetPauseCornerPointMethod), &S::SetPauseCornerPoint);
    t.Method(std::string(ids::SetBoostButtonTopLeftMethod), &S::SetBoostButtonTopLeft);
    t.Method(std::string(ids::SetBoostButtonBottomRightMethod), &S::SetBoostButtonBottomRight);
    t.Method("StartReturnToMenu", &S::StartReturnToMenu);
    t.Method("CloseSceneScreenB", &S::CloseSceneScreenB);
    t.Method("OpenSceneScreenB", &S::OpenSceneScreenB);
    t.Method("CloseSceneScreenA", &S::CloseSceneScreenA);
    t.Method("OpenSceneScreenA", &S::OpenSceneScreenA);
    t.Method("StartButtonAction", &S::StartButtonAction);
}

}  // namespace sb
