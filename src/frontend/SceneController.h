#pragma once
// The per-scene input and screen controller, on SceneControllerObject (the name other components
// find it by). Its `mode`, set by scene data and switched by other components, decides what
// touches do:
//   1 run controls: swipes become move commands and dashes, a tap in the pause corner pauses the
//     run, a touch in the boost button spends the start boost, and the four held input buttons
//     write move commands;
//   2 button screen: a tap on a 3D ActionButton, picked by a ray from `touchCamera`, runs its
//     action (the pause screen's resume and leave today);
//   3 shop, 4 list screen, 5 menu-camera screen: not read yet.
// Any other value makes touches do nothing.
//
// Screen positions are pixels, origin at the bottom left, y up. Swipe lengths are measured in
// hundredths of an inch from the screen's density. The pause lock runs on real time
// (Time::realtimeSinceStartup), since a paused run crawls at a near-zero time scale.
//
// Routines that the player run hands out (the dash, the start boost) and the button actions run
// on this component and end with the scene.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"
#include "platform/input/Touch.h"
#include "runflow/ScreenControls.h"

namespace sb {

class PlayerRunController;
class RunFlowController;
class VehicleBody;

class SceneController : public ScreenControls {
public:
    // The run flow's switches (ScreenControls): write `mode` and `touchCamera`.
    void SetMode(int value) override { mode = value; }
    void SetTouchCamera(Transform* camera) override { touchCamera = camera; }

    // Fields in declaration order.
    Handle<PlayerRunController> player;  // mode 1: found at start on PlayerObject
    Handle<Transform> vehicleObject;     // scene data: its object carries the VehicleBody
    Handle<VehicleBody> vehicleBody;     // mode 1: looked up at start on vehicleObject
    // The ActionButton under the finger since the touch began (mode 2); kept after the action
    // starts, cleared by the next touch.
    Handle<Transform> pressedButton;
    // The camera object whose camera casts the picking rays (modes 2, 4, 5); written here, by the
    // run flow and by the results screen. Unset: touches pick nothing.
    Handle<Transform> touchCamera;
    Vector2 dragSum;  // pixels travelled by the current touch, summed from its deltas (mode 2)
    int mode = 0;     // scene data; see the table above
    float pauseLockUntil = 0.0f;  // real time: pause taps are ignored until then
    int pendingCommand = 0;       // scene data: one-shot command code, cleared when taken
    bool pauseTapArmed = false;   // the current touch began in the pause corner, pause allowed
    bool actionsLocked = false;   // a level-loading action is under way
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

    // Action ids of the buttons this controller runs today.
    static constexpr int kActionLeaveRun = 2;
    static constexpr int kActionResumeRun = 10;

    // The swipe travel `start - position` in hundredths of an inch at `dpi` (per axis).
    static Vector2 SwipeTravel(Vector2 start, Vector2 position, float dpi);
    // The move command a fired swipe writes (0 for none) and whether it starts a dash
    // (`dash` 1 left, 2 right, 0 none; the caller drops it inside a zone). `s` is SwipeTravel.
    struct SwipeResult {
        int moveCommand = 0;
        int dash = 0;
    };
    static SwipeResult ClassifySwipe(Vector2 s);
    // Whether a swipe of pixel travel `d` and inch travel `s` fires.
    static bool SwipeFires(Vector2 d, Vector2 s);
    // Strict tests of the pause corner and the boost button.
    bool InPauseCorner(Vector2 p) const;
    bool InBoostButton(Vector2 p) const;

    // Returns the action routine of the button in `pressedButton`.
    Routine StartButtonAction();
    // Per-frame message.
    void SwipeAndCommandUpdate();
    // Start message.
    void InitSceneControl();

private:
    Routine ActionButtonRoutine();
    void RunControlsBlock();
    void SwipeStep(const Touch& touch);
    void PauseAndBoostStep(const Touch& touch);
    void HeldButtonsStep();
    void ButtonScreenBlock();
    // A pause may be armed or fire now: not crashed, no slow-motion shot, lock passed.
    bool PauseAllowed() const;
    // The flow controller on ControlRootObject/FlowControllerChild, looked up each time.
    RunFlowController* FlowController() const;
    // Ray pick through the touch camera; the hit transform when it is a button, else null.
    Transform* PickButton(Vector2 screenPoint) const;
    // Dims, marks the run as left and loads the menu's level; false (nothing changed) when the
    // content has no such level.
    bool LeaveRun();
    void WarnOnce(bool& warned, const char* what) const;

    mutable bool warnedPlayer_ = false;
    mutable bool warnedFlow_ = false;
};

}  // namespace sb
