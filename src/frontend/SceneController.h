#pragma once
// The per-scene input and screen controller, on SceneControllerObject (the name other components
// find it by). Its `mode`, set by scene data and switched by other components, decides what
// touches do:
//   1 run controls: swipes become move commands and dashes, a tap in the pause corner pauses the
//     run, a touch in the boost button spends the start boost, and the four held input buttons
//     write move commands;
//   2 button screen: 3D ActionButtons picked by a ray from `touchCamera` (pause, results, menu
//     screens, screen B);
//   3 shop: buttons and the horizontal carousel of three shop panels, picked through the camera
//     that drew last;
//   4 list screen: buttons and a vertically dragged list (`listAnchor`);
//   5 menu-camera screen: buttons picked through `touchCamera` (MenuCameraObject).
// Any other value makes touches do nothing. A released tap on a button runs its action (the
// table in ActionButtonRoutine); `pendingCommand` holds a one-shot code that scene data writes,
// run and cleared at the start of the next frame.
//
// Screen positions are pixels, origin at the bottom left, y up. Swipe lengths are measured in
// hundredths of an inch from the screen's density. The pause lock runs on real time
// (Time::realtimeSinceStartup), since a paused run crawls at a near-zero time scale; the glides,
// the waits of the actions and the return to the menu run on game time.
//
// Two latches keep a second level load out: `actionsLocked`, set by the loading actions and the
// link prompt and cleared when the prompt closes, and `loadStarted`, set by every load this
// controller requests and never cleared in the scene. Every load first puts the time scale back
// to 1, so no scene starts frozen by a pause.
//
// Routines that the player run hands out (the dash, the start boost), the button actions and the
// routines they start run on this component and end with the scene.
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/input/Touch.h"
#include "run/PlayerRunController.h"
#include "runflow/ScreenControls.h"

namespace sb {

class ActionButton;
class Camera;
class Collider;
class RunFlowController;
class ShopScreen;
class VehicleBody;

class SceneController : public ScreenControls {
public:
    // The run flow's switches (ScreenControls): write `mode` and `touchCamera`.
    void SetMode(int value) override { mode = value; }
    void SetTouchCamera(Transform* camera) override { touchCamera = camera; }
    // The shop's (ShopControls).
    void MakeShopPanel3Active() override { activeShopPanel = shopPanel3; }
    bool CarouselTouched() const override { return carouselTouched; }
    // The tutorial hints measure the run controls' points at run start (by name, from below).
    void SetPauseCornerPoint(Vector2 point) { pauseCornerPoint = point; }
    void SetBoostButtonTopLeft(Vector2 point) { boostButtonTopLeft = point; }
    void SetBoostButtonBottomRight(Vector2 point) { boostButtonBottomRight = point; }

    // Fields in declaration order.
    Handle<PlayerRunController> player;  // mode 1: found on PlayerObject while unset
    Handle<Transform> vehicleObject;     // scene data: its object carries the VehicleBody
    Handle<VehicleBody> vehicleBody;     // mode 1: looked up on vehicleObject while unset
    // What the ray of the last touch start hit (modes 2 to 5): its collider and hit transform.
    Handle<Collider> lastHit;
    Handle<Transform> lastHitTransform;
    // The ActionButton under the finger since the touch began; kept after the action starts,
    // cleared by the next touch.
    Handle<Transform> pressedButton;
    // The camera object whose camera casts the picking rays (modes 2, 4, 5); written here, by the
    // run flow and by the results screen. Unset: touches pick nothing.
    Handle<Transform> touchCamera;
    Handle<Transform> listAnchor;  // mode 4: the dragged list (AchievementListAnchor)
    Handle<Transform> shopPanel1;  // mode 3: the three shop panels, looked up while unset
    Handle<Transform> shopPanel2;
    Handle<Transform> shopPanel3;
    Handle<Transform> activeShopPanel;  // the panel carousel drags move; the shop writes it too
    Handle<ShopScreen> shop;            // mode 3: ShopScreen of ShopObject, looked up while unset
    Vector2 dragSum;              // pixels travelled by the current touch, summed from its deltas
    Vector2 lastDelta;            // the last touch delta in pixels (carousel and list)
    int mode = 0;                 // scene data; see the table above
    float pauseLockUntil = 0.0f;  // real time: pause taps are ignored until then
    // The current touch began on the carousel (mode 3) or on the list (mode 4).
    bool carouselTouched = false;
    float releaseTime = 0.0f;  // game time the glide began
    bool glideStarted = false;
    float glideVelocity = 0.0f;  // pixels per frame, decaying after the release
    bool dragMoved = false;      // the carousel or list touch is a drag, not a tap
    int pendingCommand = 0;      // scene data: one-shot command code, cleared when taken
    bool pauseTapArmed = false;  // the current touch began in the pause corner, pause allowed
    bool actionsLocked = false;  // a level load or the link prompt is under way
    bool loadStarted = false;    // this controller requested a level load in this scene
    // Written at run start by the tutorial hints; scene data gives the values until then.
    Vector2 pauseCornerPoint;  // the pause corner: right of and below this point
    Vector2 boostButtonTopLeft;
    Vector2 boostButtonBottomRight;
    Vector2 swipeStart;          // where the current touch began
    Touch currentTouch;          // touch 0 of this frame (not a field of the dump)
    bool swipeConsumed = false;  // the current touch has produced its swipe

    // Swipe thresholds, in hundredths of an inch, and the minimum squared pixel travel.
    static constexpr float kSwipeMinX = 25.0f;
    static constexpr float kSwipeMinY = 16.0f;
    static constexpr float kDashMinX = 35.0f;
    static constexpr float kMinSquaredPixels = 120.0f;
    static constexpr float kHorizontalRatio = 1.4f;   // horizontal when |s.y| < 1.4 |s.x|
    static constexpr float kVerticalRatio = 1.2f;     // vertical when |s.x| < 1.2 |s.y|
    static constexpr float kPauseLockSeconds = 1.5f;  // real time
    // Used when the screen reports no usable density.
    static constexpr float kFallbackDpi = 326.0f;
    // A press is cancelled when |dragSum.x + dragSum.y| exceeds this (pixels).
    static constexpr float kDragCancel = 40.0f;
    static constexpr float kPressDepth = 0.01f;  // how far a pressAnimated button sinks

    // Action ids (ActionButton.actionId).
    static constexpr int kActionLoadRun = 1;
    static constexpr int kActionLeaveRun = 2;
    static constexpr int kActionBackToResults = 3;
    static constexpr int kActionShopPanelA = 4;
    static constexpr int kActionShopPanelB = 5;
    static constexpr int kActionLeaveShop = 6;
    static constexpr int kActionBuy = 7;
    static constexpr int kActionShopPanel3 = 8;
    static constexpr int kActionLeaderboard = 9;
    static constexpr int kActionResumeRun = 10;
    static constexpr int kActionClosePanel = 11;
    static constexpr int kActionClosePanelWithCue = 12;
    static constexpr int kActionMainMenu = 13;
    static constexpr int kActionReloadRun = 14;
    static constexpr int kActionReturnToMenu = 21;
    static constexpr int kActionRunLoader = 22;
    static constexpr int kActionMissions = 23;
    static constexpr int kActionCloseScreenA = 24;
    static constexpr int kActionOpenScreenB = 25;
    static constexpr int kActionCloseScreenB = 26;
    static constexpr int kActionMoreApps = 27;
    static constexpr int kActionMutedRun = 31;
    static constexpr int kActionOpenPanelA = 41;
    static constexpr int kActionOpenPanelB = 42;
    static constexpr int kActionDismissPrompt = 43;
    static constexpr int kActionMusicToggle = 51;
    static constexpr int kActionSoundToggle = 52;
    static constexpr int kActionAcceptPrompt = 55;
    static constexpr int kActionLeaveRunForShop = 222;

    // How an action id is guarded. `locked`: refused while actionsLocked or loadStarted is set;
    // `locks`: sets actionsLocked; `unlocks`: clears it (the panel's closing actions);
    // `shopInput`: acts only while the shop takes input.
    struct ActionGuard {
        bool known = false;
        bool locked = false;
        bool locks = false;
        bool unlocks = false;
        bool shopInput = false;
    };
    static ActionGuard GuardOf(int actionId);
    // The device generations that leave a run through the loader scene.
    static bool LeavesThroughLoader(int generation);

    // The swipe travel `start - position` in hundredths of an inch at `dpi` (per axis).
    static Vector2 SwipeTravel(Vector2 start, Vector2 position, float dpi);
    // The move command a fired swipe writes (None for none) and whether it starts a dash
    // (Left, Right, or Tilt for none; the caller drops it inside a zone). `s` is SwipeTravel.
    struct SwipeResult {
        PlayerRunController::MoveCommand moveCommand = PlayerRunController::MoveCommand::None;
        PlayerRunController::DashDirection dash = PlayerRunController::DashDirection::Tilt;
    };
    static SwipeResult ClassifySwipe(Vector2 s);
    // Whether a swipe of pixel travel `d` and inch travel `s` fires.
    static bool SwipeFires(Vector2 d, Vector2 s);
    // Strict tests of the pause corner and the boost button.
    bool InPauseCorner(Vector2 p) const;
    bool InBoostButton(Vector2 p) const;
    // The x move of shop panel `panel` (1..3) at local x `localX` for a drag delta or glide
    // velocity `v` (pixels) at screen density `dpi`; 0 where the panel's bounds stop it.
    static float ShopPanelMove(int panel, float localX, float v, bool glide, float dpi);

    // Operations.
    // Starts the shop's third-panel view and makes that panel the active one.
    void RefreshShopView() override;
    // Returns ReturnToMenuRoutine.
    Routine StartReturnToMenu();
    void CloseSceneScreenB();
    void OpenSceneScreenB();
    void CloseSceneScreenA();
    void OpenSceneScreenA();
    // Returns the action routine of the button in `pressedButton`.
    Routine StartButtonAction();
    // Per-frame message.
    void SwipeAndCommandUpdate();
    // Start message.
    void InitSceneControl();

private:
    Routine ActionButtonRoutine();
    Routine ReturnToMenuRoutine();
    Routine BackToResultsRoutine();
    // One row of the action table, after its guard passed.
    void RunAction(int actionId, ActionButton& button);
    void PendingCommandStep();

    void RunControlsBlock();
    void SwipeStep(const Touch& touch);
    void PauseAndBoostStep(const Touch& touch);
    void HeldButtonsStep();
    // Modes 2 and 5 (`menuCamera`): pick on touch start, then PressOrReleaseStep.
    void ButtonScreenBlock(bool menuCamera);
    // A moved touch cancels a press dragged too far (restoring its look; the toggles flip back
    // when `togglesFlip`); an ended one starts the pressed button's action.
    void PressOrReleaseStep(const Touch& touch, bool togglesFlip);
    void ShopBlock();
    void ListScreenBlock();
    // Carousel and list glides, in the frames without exactly one touch.
    void ShopGlideStep();
    void ListGlideStep();
    void MoveShopPanel(float v, bool glide);
    void MoveList(float dy, float factor);

    // Casts the picking ray through `camera` (null: no pick), stores what it hit in lastHit and
    // returns the hit transform when it is a button (tag WalkerTagF), else null.
    Transform* Pick(const Camera* camera, Vector2 screenPoint);
    Camera* TouchCameraComponent() const;
    static ActionButton* ButtonOf(Transform* button);

    // A pause may be armed or fire now: not crashed, no slow-motion shot, lock passed.
    bool PauseAllowed() const;
    // The flow controller on ControlRootObject/FlowControllerChild, looked up each time.
    RunFlowController* FlowController() const;
    // Requests a level load (background or at once): the time scale goes back to 1 first and
    // loadStarted is set. False, with a log line, when the game has no such level.
    bool RequestLoad(std::string_view level, bool background = true);
    bool LevelExists(std::string_view level) const;
    // Dims, marks the run as left and loads the menu's level (through the loader on older
    // devices); `forShop` also sets ShopPassThroughFlag.
    void LeaveRun(bool forShop);
    void OpenLinkPanel(int buttonAction);
    void CloseLinkPanel();
    void MusicToggle(ActionButton& button);
    void SoundToggle(ActionButton& button);

    // The shop's side, through `shop`: without a shop, shop input reads as off and nothing is
    // handed over.
    bool ShopPresent() const;
    bool ShopInputEnabled() const;
    void SetShopInputEnabled(bool on);
    void SetShopTouchedItem(Transform* item);
    void SetShopPanelRequest(int request);
    void ShopBuySelectedItem();
    void StartShopPanel3View();
    // `shop`, looked up on ShopObject while unset.
    ShopScreen* FindShop();

    // The menus' cues: the carousel touch of MainCameraObject's MenuSounds, and the delayed cue
    // of SoundTriggerObject's SoundTrigger started on this component; skipped when missing.
    void PlayCarouselTouch();
    void StartDelayedCue();

    void WarnOnce(bool& warned, const char* what) const;

    mutable bool warnedPlayer_ = false;
};

}  // namespace sb
