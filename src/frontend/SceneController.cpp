#include "frontend/SceneController.h"

#include <cmath>

#include "frontend/ActionButton.h"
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
#include "platform/render/Camera.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/Services.h"
#include "progression/ScoreAndAchievements.h"
#include "run/ChaseCamera.h"
#include "run/PlayerRunController.h"
#include "run/ScreenFader.h"
#include "run/VehicleBody.h"
#include "runflow/RunFlowController.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

namespace {

// Every layer but the ignore-ray-cast one (layer 2), as the engine's default ray casts.
constexpr uint32_t kPickLayers = ~(1u << 2);

ScreenFader* FaderOf(const Scene& scene, std::string_view objectName) {
    GameObject* object = scene.Find(objectName);
    return object ? object->GetComponent<ScreenFader>() : nullptr;
}

}  // namespace

// --- swipe arithmetic
// -----------------------------------------------------------------------------

Vector2 SceneController::SwipeTravel(Vector2 start, Vector2 position, float dpi) {
    if (!(dpi > 0.0f) || !std::isfinite(dpi)) dpi = kFallbackDpi;
    const Vector2 d = start - position;
    return Vector2(100.0f * d.x / dpi, 100.0f * d.y / dpi);
}

bool SceneController::SwipeFires(Vector2 d, Vector2 s) {
    const bool longEnough = std::fabs(s.x) > kSwipeMinX || std::fabs(s.y) > kSwipeMinY;
    return longEnough && d.x * d.x + d.y * d.y > kMinSquaredPixels;
}

SceneController::SwipeResult SceneController::ClassifySwipe(Vector2 s) {
    // d = start - position: a finger moving left gives s.x > 0, moving up gives s.y < 0.
    SwipeResult r;
    const float ax = std::fabs(s.x), ay = std::fabs(s.y);
    if (ay < kHorizontalRatio * ax) {
        if (s.x > kDashMinX) {
            r.moveCommand = 2;  // left turn and a dash to the left
            r.dash = 1;
        } else if (s.x < -kDashMinX) {
            r.moveCommand = 3;  // right turn and a dash to the right
            r.dash = 2;
        } else {
            r.moveCommand = s.x < 0.0f ? 3 : 2;
        }
    }
    // Both tests pass for a diagonal swipe: the vertical command is written last and stays.
    if (ax < kVerticalRatio * ay) r.moveCommand = s.y < 0.0f ? 1 : 4;
    return r;
}

bool SceneController::InPauseCorner(Vector2 p) const {
    return p.x > pauseCornerPoint.x && p.y < pauseCornerPoint.y;
}

bool SceneController::InBoostButton(Vector2 p) const {
    return boostButtonTopLeft.x < p.x && p.x < boostButtonBottomRight.x &&
           boostButtonBottomRight.y < p.y && p.y < boostButtonTopLeft.y;
}

// --- engine messages
// --------------------------------------------------------------------------------

void SceneController::InitSceneControl() {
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
    // The mode blocks in order; each tests the current mode, so an action that switches the mode
    // lets a later block see the same touch in this frame.
    if (mode == kRunControls) RunControlsBlock();
    if (mode == kButtonScreen) ButtonScreenBlock();
}

// --- mode 1: run controls
// ---------------------------------------------------------------------------

void SceneController::RunControlsBlock() {
    Input& in = input();
    const int touches = in.touchCount();
    if (!player) {
        WarnOnce(warnedPlayer_, "run controls without a player run: touches and buttons ignored");
        return;
    }
    if (touches > 0) {
        currentTouch = in.GetTouch(0);
        SwipeStep(currentTouch);
        if (touches == 1) PauseAndBoostStep(currentTouch);
    }
    HeldButtonsStep();
}

void SceneController::SwipeStep(const Touch& touch) {
    if (touch.phase == TouchPhase::Began) {
        swipeStart = touch.position;
        swipeConsumed = false;
    }
    if (touch.phase != TouchPhase::Moved || swipeConsumed) return;
    const Vector2 d = swipeStart - touch.position;
    const Vector2 s = SwipeTravel(swipeStart, touch.position, input().dpi());
    if (!SwipeFires(d, s)) return;
    swipeConsumed = true;
    const SwipeResult r = ClassifySwipe(s);
    PlayerRunController& run = *player;
    if (r.dash != 0) {
        // The turn command goes first; the dash starts only outside a zone.
        run.moveCommand = r.dash == 1 ? 2 : 3;
        const VehicleBody* body = vehicleBody.get();
        if (!(body && body->insideZone)) {
            StartCoroutine(run.StartDash());
            run.dashDirection = r.dash;
        }
    }
    if (r.moveCommand != 0) run.moveCommand = r.moveCommand;
}

bool SceneController::PauseAllowed() const {
    if (player->crashed) return false;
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
        pauseTapArmed = InPauseCorner(touch.position) && PauseAllowed();
        if (InBoostButton(touch.position) && !run.crashed && run.boostOfferActive) {
            StartCoroutine(run.UseStartBoost());
            if (GameObject* tracker = scene().Find(ids::ScoreTrackerObject)) {
                if (auto* score = tracker->GetComponent<ScoreAndAchievements>())
                    score->sceneAwardFlag = true;
            }
        }
    } else if (touch.phase == TouchPhase::Ended && pauseTapArmed) {
        if (InPauseCorner(touch.position) && PauseAllowed()) {
            pauseLockUntil = time().realtimeSinceStartup() + kPauseLockSeconds;
            if (RunFlowController* flow = FlowController())
                flow->command = RunFlowController::kPause;
        }
    }
}

void SceneController::HeldButtonsStep() {
    // Held, not edge-triggered; the last held one in this order wins.
    Input& in = input();
    PlayerRunController& run = *player;
    if (in.GetButton(ids::MultiplierSuffix)) run.moveCommand = 3;  // the right-turn button
    if (in.GetButton(ids::LeftTurnButtonName)) run.moveCommand = 2;
    if (in.GetButton(ids::JumpName)) run.moveCommand = 1;
    if (in.GetButton(ids::DuckButtonName)) run.moveCommand = 4;
}

// --- mode 2: button screen ----------------------------------------------------------------------

void SceneController::ButtonScreenBlock() {
    Input& in = input();
    if (in.touchCount() != 1) return;
    const Touch touch = in.GetTouch(0);
    switch (touch.phase) {
        case TouchPhase::Began:
            pressedButton = nullptr;
            dragSum = Vector2();
            pressedButton = PickButton(touch.position);
            break;
        case TouchPhase::Moved:
            dragSum = dragSum + touch.deltaPosition;
            // The sum of the two components, not the length: equal up and left never cancels.
            if (pressedButton && std::fabs(dragSum.x + dragSum.y) > kDragCancel)
                pressedButton = nullptr;
            break;
        case TouchPhase::Ended:
            if (pressedButton) StartCoroutine(StartButtonAction());
            break;
        default:
            break;
    }
}

Transform* SceneController::PickButton(Vector2 screenPoint) const {
    Transform* cameraObject = touchCamera.get();
    const Camera* camera =
        cameraObject ? cameraObject->gameObject().GetComponent<Camera>() : nullptr;
    if (!camera) return nullptr;  // no touch camera: nothing to pick
    const Ray ray = camera->ScreenPointToRay(Vector3(screenPoint.x, screenPoint.y, 0.0f));
    RaycastHit hit;
    if (!physics().Raycast(ray.origin, ray.direction, PhysicsWorld::kInfinity, hit, kPickLayers))
        return nullptr;
    if (!hit.collider || !hit.collider->CompareTag(ids::WalkerTagF)) return nullptr;
    return hit.transform;
}

Routine SceneController::StartButtonAction() {
    return ActionButtonRoutine();
}

Routine SceneController::ActionButtonRoutine() {
    Transform* pressed = pressedButton.get();
    const ActionButton* button =
        pressed ? pressed->gameObject().GetComponent<ActionButton>() : nullptr;
    if (!button) co_return;
    const int actionId = button->actionId;  // read once, at the start
    switch (actionId) {
        case kActionLeaveRun:
            if (actionsLocked) break;
            if (LeaveRun()) actionsLocked = true;
            break;
        case kActionResumeRun:
            if (RunFlowController* flow = FlowController())
                flow->command = RunFlowController::kResume;
            break;
        default:
            break;  // the other actions come with the menu screens
    }
    co_return;
}

bool SceneController::LeaveRun() {
    const int generation = services().deviceInfo().generation();
    const bool viaLoader =
        (generation >= 1 && generation <= 6) || generation == 8 || generation == 9;
    const std::string_view level = viaLoader ? ids::MenuReturnLoaderScene : ids::MenuReturnScene;
    // Without the level to go to the run stays paused as it is, rather than dimmed and half left.
    if (content().LevelIndex(level) < 0) {
        log().Error("{}: level {} is not in the game; the run stays paused", gameObject().name,
                    level);
        return false;
    }
    ScreenFader* runFader = FaderOf(scene(), ids::RunFaderObject);
    if (runFader) {
        if (scene().loadedLevelName() == ids::RunScene) runFader->SetFaderPresetColor();
        runFader->DimScreen();
    }
    if (!viaLoader) {
        if (ScreenFader* hudFader = FaderOf(scene(), ids::HudFaderObject))
            hudFader->DimScreenDeep();
    }
    PrefAccess(prefs()).SetInt(keys::LeftRunSceneFlag, 1);
    scene().LoadLevelAsync(level);
    // The run may be paused: the next scene must not start at the pause's time scale.
    if (RunFlowController* flow = FlowController()) {
        flow->ReleasePauseForLoad();
    } else {
        time().setTimeScale(1.0f);
    }
    return true;
}

// --- lookups
// ----------------------------------------------------------------------------------------

RunFlowController* SceneController::FlowController() const {
    GameObject* root = scene().Find(ids::ControlRootObject);
    Transform* child = root ? root->transform().Find(ids::FlowControllerChild) : nullptr;
    RunFlowController* flow =
        child ? child->gameObject().GetComponent<RunFlowController>() : nullptr;
    if (!flow)
        WarnOnce(warnedFlow_, "no RunFlowController on ControlRootObject/FlowControllerChild");
    return flow;
}

void SceneController::WarnOnce(bool& warned, const char* what) const {
    if (warned) return;
    warned = true;
    log().Warning("Scene controller: {}", what);
}

SB_REGISTER_COMPONENT(SceneController) {
    using S = SceneController;
    t.Field("player", &S::player);
    t.Field("vehicleObject", &S::vehicleObject);
    t.Field("vehicleBody", &S::vehicleBody);
    t.Field("pressedButton", &S::pressedButton);
    t.Field("touchCamera", &S::touchCamera);
    t.Field("dragSum", &S::dragSum);
    t.Field("mode", &S::mode);
    t.Field("pauseLockUntil", &S::pauseLockUntil);
    t.Field("pendingCommand", &S::pendingCommand);
    t.Field("pauseTapArmed", &S::pauseTapArmed);
    t.Field("actionsLocked", &S::actionsLocked);
    t.Field("pauseCornerPoint", &S::pauseCornerPoint);
    t.Field("boostButtonTopLeft", &S::boostButtonTopLeft);
    t.Field("boostButtonBottomRight", &S::boostButtonBottomRight);
    t.Field("swipeStart", &S::swipeStart);
    t.Field("swipeConsumed", &S::swipeConsumed);
    t.Start(&S::InitSceneControl);
    t.Update(&S::SwipeAndCommandUpdate);
}

}  // namespace sb
