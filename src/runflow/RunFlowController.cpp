/*
 * Moves a run between playing, paused, results and button screen. A step is requested through
 * command or a registered method; FlowUpdate takes the command first, then advances the fog ease,
 * the pitch and time-scale fades and the delayed pause screen. Pause and resume start the fades by
 * setting their states and a shared real-time start, and the per-frame steps do the fading.
 * activeCamera records the camera in use, so a switch knows which one to turn off, and the touch
 * camera is set to it on the pause, results and button screens.
 */
#include "runflow/RunFlowController.h"

#include <array>

#include "platform/audio/AudioListener.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/Services.h"
#include "run/ChaseCamera.h"
#include "run/PlayerRunController.h"
#include "run/ScreenFader.h"
#include "runflow/RunResultsScreen.h"
#include "runflow/ScreenControls.h"
#include "shared/Identifiers.h"
#include "world/RoadChainBuilder.h"
#include "world/TimedDespawn.h"

namespace sb {

namespace {

// The pause backdrop's pose under the pause camera.
const Vector3 kBackdropPosition(0.0f, 0.01321f, 3.2024f);
const Vector3 kBackdropEuler(90.0f, 180.0f, 0.0f);
const Vector3 kBackdropScale(4.004f, 0.2569f, 5.339f);

// A missing object or camera is ignored, so callers can pass the null of an empty handle.
void SetCameraEnabled(Transform* cameraObject, bool on) {
    if (!cameraObject) return;
    if (auto* camera = cameraObject->gameObject().GetComponent<Camera>()) camera->setEnabled(on);
}

}  // namespace

// --- fade and ease curves
// -------------------------------------------------------------------------

float RunFlowController::PauseTimeScale(float d) {
    // The d of the time-scale and pitch curves is real seconds since the fade began. This one
    // covers the whole way in 1/9 s, about 0.11 s.
    return Mathf::Lerp(1.0f, kPausedTimeScale, d * 9.0f);
}

float RunFlowController::ResumeTimeScale(float d) {
    // Much slower than the pause: full speed is due at d = 1 / 0.35, about 2.86 s.
    return Mathf::Lerp(kPausedTimeScale, 1.0f, d * 0.35f);
}

float RunFlowController::PausePitch(float d) {
    // Falls from 1 to 0 in half a second; at d = 0.25 the pitch is 0.5.
    return Mathf::Lerp(1.0f, 0.0f, d * 2.0f);
}

float RunFlowController::ResumePitch(float d, bool fast) {
    // Starts at 0.3, not at the pause's 0. The fast curve arrives after 0.5 s, the slow one after
    // about 3.3 s; at d = 0.5 the slow one is at 0.3 + 0.7 * 0.15 = 0.405.
    return Mathf::Lerp(0.3f, 1.0f, d * (fast ? 2.0f : 0.3f));
}

float RunFlowController::EasedFogStart(float t) {
    // Takes 4 s of game time: 45 at t = 0, 55 at t = 2, where the smooth curve is halfway, and 65
    // at t = 4.
    return Mathf::SmoothStep(45.0f, 65.0f, t * 0.25f);
}

// --- engine messages
// --------------------------------------------------------------------------------

void RunFlowController::InitRunFlow() {
    // A run starts at full speed whatever scale was set before it.
    time().setTimeScale(1.0f);
    if (GameObject* player = scene().Find(ids::PlayerObject))
        playerTransform = &player->transform();
    if (GameObject* camera = scene().Find(ids::MainCameraObject)) mainCamera = &camera->transform();
    if (GameObject* controller = scene().Find(ids::SceneControllerObject)) {
        sceneController = controller->GetComponent<ScreenControls>();
    }
    if (!playerTransform) log().Warning("Run flow: no PlayerObject in the scene");
    if (!sceneController) log().Warning("Run flow: no SceneController on SceneControllerObject");
}

void RunFlowController::FlowUpdate() {
    // Commands go first so that a fade they start gets its first step in this same frame.
    DispatchCommand();
    if (fogEasing) FogEaseStep();
    PitchFadeStep();
    TimeScaleFadeStep();
    // Compared in real time, since game time slows down during the pause fade and would delay the
    // screen. The flag is cleared first, so one request makes one screen.
    if (pauseScreenPending && time().realtimeSinceStartup() > pauseScreenDue) {
        pauseScreenPending = false;
        ShowPauseScreen();
    }
}

void RunFlowController::DispatchCommand() {
    // Each matching code clears the field before its step, so at most one runs per frame.
    switch (command) {
        case kStartBeginRun:
            command = kNone;
            StartBeginRun();
            break;
        case kResume:
            command = kNone;
            StartCoroutine(ResumeRun());
            break;
        case kPause:
            command = kNone;
            PauseRun();
            break;
        case kButtonScreen:
            command = kNone;
            StartCoroutine(ShowButtonScreen());
            break;
        case kEndRunToResults:
            command = kNone;
            EndRunToResults();
            break;
        case kLoadMenu:
            command = kNone;
            LoadMenuLevel();
            break;
        case kBeginRun:
            command = kNone;
            StartCoroutine(BeginRun());
            break;
        default:
            break;  // unknown codes stay until overwritten
    }
}

void RunFlowController::FogEaseStep() {
    // Holds the player at the start speed by rewriting it each frame, so a change made elsewhere
    // in the meantime is overwritten. A missing player does not stop the fog.
    if (Transform* player = playerTransform.get()) {
        if (auto* run = player->gameObject().GetComponent<PlayerRunController>())
            run->speed = kStartSpeed;
    }
    fogStart = EasedFogStart(time().time() - fogEaseStart);
    RenderSettings& render = renderSettings();
    render.fogStartDistance = fogStart;
    // The fog band keeps a depth of 20 while it moves: 45 to 65 at the start, 65 to 85 at the end.
    render.fogEndDistance = fogStart + 20.0f;
}

AudioSource* RunFlowController::SourceOf(const Handle<Transform>& holder) const {
    Transform* t = holder.get();
    return t ? t->gameObject().GetComponent<AudioSource>() : nullptr;
}

void RunFlowController::PitchFadeStep() {
    // A pause fade does not end by itself: it stays in kFadeToPause and keeps writing the pitch
    // until a resume or a level load changes the state.
    if (pitchFade == kFadeIdle) return;
    const float d = time().realtimeSinceStartup() - fadeStartRealtime;
    const bool pausing = pitchFade == kFadeToPause;
    // Six slots hold up to five group sources and the one of audioObject0, so count cannot pass
    // the end.
    std::array<AudioSource*, 6> faded{};
    size_t count = 0;
    float lead = -1.0f;  // the pitch that ends the resume fade
    // audioObject1 decides for the whole group: with its source missing or disabled, none of the
    // five is faded.
    AudioSource* gate = SourceOf(audioObject1);
    const bool groupOn = gate && gate->enabled();
    if (groupOn) {
        const std::array<const Handle<Transform>*, 5> group{
            &audioObject1, &audioObject2, &audioObject3, &audioObject4, &audioObject5};
        for (size_t i = 0; i < group.size(); ++i) {
            AudioSource* source = SourceOf(*group[i]);
            if (!source) continue;
            // Indexes 3 and 4, audioObject4 and audioObject5, take the fast curve on resume; on
            // pause the whole group shares one curve.
            const float pitch = pausing ? PausePitch(d) : ResumePitch(d, i >= 3);
            source->setPitch(pitch);
            faded[count++] = source;
            if (i == 0) lead = pitch;
        }
    }
    if (AudioSource* own = SourceOf(audioObject0); own && own->enabled()) {
        const float pitch = pausing ? PausePitch(d) : ResumePitch(d, false);
        own->setPitch(pitch);
        faded[count++] = own;
        // The group's first source leads when the group is on; otherwise this one does. Both use
        // the slow curve, so no faded source is behind the lead when the fade ends.
        if (!groupOn) lead = pitch;
    }
    // Once the lead passes kFadeEnd, each source faded in this step is set to exactly 1, which
    // removes the remaining difference.
    if (!pausing && lead > kFadeEnd) {
        for (size_t i = 0; i < count; ++i)
            faded[i]->setPitch(1.0f);
        pitchFade = kFadeIdle;
    }
}

void RunFlowController::TimeScaleFadeStep() {
    // Real time is needed here: measured in game time, the fade would slow itself down as it
    // lowers the scale.
    const float d = time().realtimeSinceStartup() - fadeStartRealtime;
    if (timeScaleFade == kFadeToPause) {
        time().setTimeScale(PauseTimeScale(d));
    } else if (timeScaleFade == kFadeToNormal) {
        time().setTimeScale(ResumeTimeScale(d));
        // Snaps to exactly 1 and goes idle, after which this step leaves the time scale to other
        // code. The pause branch has no such end and rewrites its scale each frame.
        if (time().timeScale() > kFadeEnd) {
            time().setTimeScale(1.0f);
            timeScaleFade = kFadeIdle;
        }
    }
}

// --- begin of run
// ---------------------------------------------------------------------------------

void RunFlowController::StartBeginRun() {
    StartCoroutine(BeginRun());
}

Routine RunFlowController::BeginRun() {
    return BeginRunRoutine();
}

Routine RunFlowController::BeginRunRoutine() {
    // Unused assets: the content cache keeps only named resources, so there is nothing to free.
    if (firstBegin) {
        // Later begins skip the road and the fog ease; they set the controls and the camera, then
        // wait.
        firstBegin = false;
        fogEasing = true;
        // The first spawn point of the scene starts the endless road and its own lifetime.
        if (GameObject* spawnPoint = scene().Find(ids::RoadSpawnPointName)) {
            if (auto* builder = spawnPoint->GetComponent<RoadChainBuilder>())
                builder->setEnabled(true);
            if (auto* despawn = spawnPoint->GetComponent<TimedDespawn>()) despawn->setEnabled(true);
        } else {
            log().Warning("Run flow: no {} in the scene; the road is not built",
                          ids::RoadSpawnPointName);
        }
        // Set with no wait after fogEasing, so FogEaseStep does not measure from an older start.
        fogEaseStart = time().time();
    }
    if (ScreenControls* controller = sceneController.get())
        controller->SetMode(ScreenControls::kRunControls);
    if (Transform* camera = mainCamera.get()) {
        SetCameraEnabled(camera, true);
        if (auto* listener = camera->gameObject().GetComponent<AudioListener>())
            listener->setEnabled(true);
        // Recorded so that the next camera switch turns the run camera off.
        activeCamera = camera;
    }
    co_await WaitForSeconds(kFogEaseSeconds);
    // The speed hold ends; the fog keeps the distances the ease reached.
    fogEasing = false;
}

// --- pause and resume ---------------------------------------------------------------------------

bool RunFlowController::PauseRefused() const {
    // A missing player, controller or camera counts as no objection, so a pause is still possible
    // then.
    if (Transform* player = playerTransform.get()) {
        if (auto* run = player->gameObject().GetComponent<PlayerRunController>();
            run && run->crashed)
            return true;
    }
    if (Transform* camera = mainCamera.get()) {
        if (auto* chase = camera->gameObject().GetComponent<ChaseCamera>();
            chase && chase->ShotRunning())
            return true;
    }
    return false;
}

void RunFlowController::FlashRunFader() {
    GameObject* faderObject = scene().Find(ids::RunFaderObject);
    if (auto* fader = faderObject ? faderObject->GetComponent<ScreenFader>() : nullptr)
        fader->FlashScreenRealtime();
}

void RunFlowController::PauseRun() {
    // A crash and the respawn's slow-motion shot own the time scale; a pause then is dropped.
    if (PauseRefused()) {
        log().Info("Run flow: pause refused while crashed or during the slow-motion shot");
        return;
    }
    if (ScreenControls* controller = sceneController.get())
        controller->SetMode(ScreenControls::kButtonScreen);
    pitchFade = kFadeToPause;
    // One start serves both fades, so pitch and time scale stay in step; setting it again restarts
    // both curves.
    fadeStartRealtime = time().realtimeSinceStartup();
    timeScaleFade = kFadeToPause;
    FlashRunFader();
    pauseScreenDue = time().realtimeSinceStartup() + kPauseScreenDelay;
    pauseScreenPending = true;
}

void RunFlowController::ShowPauseScreen() {
    GameObject* pauseCameraObject = scene().Find(ids::PauseCameraObject);
    if (!pauseCameraObject) {
        log().Warning("Run flow: no {}; the pause screen is not shown", ids::PauseCameraObject);
        return;
    }
    Transform& pauseCamera = pauseCameraObject->transform();
    // A second pause replaces the screen instead of stacking another one.
    if (pauseScreen) Destroy(&pauseScreen->gameObject());
    if (pauseBackdrop) Destroy(&pauseBackdrop->gameObject());
    // Cleared here so that neither handle names the old objects if no new ones are made below.
    pauseScreen = nullptr;
    pauseBackdrop = nullptr;

    if (Transform* prefab = pauseScreenPrefab.get()) {
        // Made where it will stay (at the pause camera, not at the origin): its buttons' colliders
        // take their pose when made, and no physics step comes to move them while paused.
        GameObject& screen = scene().Instantiate(prefab->gameObject(), pauseCamera.position(),
                                                 transform().rotation());
        screen.name = std::string(ids::PauseScreenObject);
        screen.transform().SetParent(&pauseCamera);
        screen.transform().setLocalPosition(Vector3::zero());
        pauseScreen = &screen.transform();
    } else {
        log().Warning("Run flow: no pause screen prefab");
    }

    // Must come before the backdrop, which is parented to activeCamera; otherwise it would hang on
    // the camera used before the pause.
    ShowCamera(&pauseCamera);
    if (ScreenControls* controller = sceneController.get())
        controller->SetTouchCamera(&pauseCamera);

    if (GameObject* backdropPrefab = content().Prefab(ids::PauseBackdropResource)) {
        GameObject& backdrop =
            scene().Instantiate(*backdropPrefab, transform().position(), transform().rotation());
        pauseBackdrop = &backdrop.transform();
        backdrop.transform().SetParent(activeCamera.get());
        backdrop.transform().setLocalPosition(kBackdropPosition);
        backdrop.transform().setLocalEulerAngles(kBackdropEuler);
        backdrop.transform().setLocalScale(kBackdropScale);
    }
}

Routine RunFlowController::ResumeRun() {
    return ResumeRunRoutine();
}

Routine RunFlowController::ResumeRunRoutine() {
    // A resume before the pause screen appeared cancels it, so it never shows over the run.
    pauseScreenPending = false;
    if (ScreenControls* controller = sceneController.get())
        controller->SetMode(ScreenControls::kRunControls);
    pitchFade = kFadeToNormal;
    // Restarts the shared clock, so the resume curves begin at d = 0 even if the pause fade had
    // not finished; the pitch then starts from 0.3 whatever value it had reached.
    fadeStartRealtime = time().realtimeSinceStartup();
    timeScaleFade = kFadeToNormal;
    FlashRunFader();
    // This waits in game time, which is still slowed, so it lasts longer in real time than the
    // constant says. The pause screen and its camera stay up meanwhile.
    co_await WaitForSeconds(kResumeCameraDelay);
    if (GameObject* runCamera = scene().Find(ids::MainCameraObject))
        ShowCamera(&runCamera->transform());
    if (pauseScreen) Destroy(&pauseScreen->gameObject());
    if (pauseBackdrop) Destroy(&pauseBackdrop->gameObject());
    pauseScreen = nullptr;
    pauseBackdrop = nullptr;
    // One frame at full speed; the time-scale fade, still running, takes over again next frame.
    time().setTimeScale(1.0f);
    for (int i = 0; i < 3; ++i)
        co_await NextFrame();
    // Unused assets: nothing to free (see BeginRunRoutine).
}

void RunFlowController::ShowCamera(Transform* cameraObject) {
    // The old camera goes off before the new one comes on: when both are the same camera, this
    // order leaves it on. A null argument only turns the old one off.
    SetCameraEnabled(activeCamera.get(), false);
    activeCamera = cameraObject;
    SetCameraEnabled(cameraObject, true);
}

// --- end of run, button screen, level loads -----------------------------------------------------

void RunFlowController::EndRunToResults() {
    // Without the results camera the run camera stays on, rather than leaving no camera at all.
    if (GameObject* resultsCamera = scene().Find(ids::AltCameraObject)) {
        ShowCamera(&resultsCamera->transform());
    } else {
        log().Warning("Run flow: no {}; the results show through the current camera",
                      ids::AltCameraObject);
    }
    if (ScreenControls* controller = sceneController.get()) {
        controller->SetMode(ScreenControls::kButtonScreen);
        // Takes activeCamera rather than the results camera, so touches follow the camera actually
        // in use when the switch above was not possible.
        controller->SetTouchCamera(activeCamera.get());
    }
    GameObject* resultsObject = scene().Find(ids::ResultsScreenObject);
    if (auto* results = resultsObject ? resultsObject->GetComponent<RunResultsScreen>() : nullptr) {
        StartCoroutine(results->ShowRunResults());
    } else {
        log().Warning("Run flow: no RunResultsScreen on {}", ids::ResultsScreenObject);
    }
    // The in-run overlay goes by its path under the control root; only what is found goes.
    if (scene().Find(ids::InRunOverlayObject)) {
        GameObject* root = scene().Find(ids::ControlRootObject);
        // Looked up by path, so an object of the same name elsewhere in the scene is not
        // destroyed.
        Transform* parent = root ? root->transform().Find(ids::InRunOverlayParent) : nullptr;
        if (Transform* overlay = parent ? parent->Find(ids::InRunOverlayObject) : nullptr) {
            Destroy(&overlay->gameObject());
        }
    }
}

Routine RunFlowController::ShowButtonScreen() {
    return ShowButtonScreenRoutine();
}

Routine RunFlowController::ShowButtonScreenRoutine() {
    if (GameObject* panel = scene().Find(ids::ResultsPanelObject)) Destroy(panel);
    // The old camera must go off before activeCamera is replaced, as the handle is what names it.
    SetCameraEnabled(activeCamera.get(), false);
    GameObject* switchCamera = scene().Find(ids::SwitchCameraObject);
    activeCamera = switchCamera ? &switchCamera->transform() : nullptr;
    if (Transform* prefab = buttonScreenPrefab.get(); prefab && activeCamera) {
        GameObject& screen = scene().Instantiate(prefab->gameObject(), transform().position(),
                                                 transform().rotation());
        screen.transform().SetParent(activeCamera.get());
        screen.transform().setLocalPosition(Vector3::zero());
    } else {
        log().Warning("Run flow: the button screen needs its prefab and {}",
                      ids::SwitchCameraObject);
    }
    // Turned on after the screen has been attached, with no wait between off and on, so the switch
    // falls within one frame.
    SetCameraEnabled(activeCamera.get(), true);
    // The touch camera and the list mode follow a frame after the screen is made; until then the
    // earlier ones stay in force.
    co_await NextFrame();
    if (ScreenControls* controller = sceneController.get()) {
        controller->SetTouchCamera(activeCamera.get());
        controller->SetMode(ScreenControls::kListScreen);
    }
}

void RunFlowController::ReleasePauseForLoad() {
    // A fade left running would write its own scale again at the next update and undo the reset
    // below.
    timeScaleFade = kFadeIdle;
    pitchFade = kFadeIdle;
    pauseScreenPending = false;
    time().setTimeScale(1.0f);
}

void RunFlowController::LoadMenuLevel() {
    // Needed when the menu is loaded from a pause: the scale is still low then, and the delayed
    // screen may still be due.
    ReleasePauseForLoad();
    scene().LoadLevel(ids::MenuReturnScene);
}

void RunFlowController::ShowLeaderboard() {
    services().leaderboard().ShowLeaderboardUI();
}

SB_REGISTER_COMPONENT(RunFlowController) {
    using R = RunFlowController;
    t.Field("pauseScreenPrefab", &R::pauseScreenPrefab);
    t.Field("playerTransform", &R::playerTransform);
    t.Field("mainCamera", &R::mainCamera);
    t.Field("sceneController", &R::sceneController);
    t.Field("pauseBackdrop", &R::pauseBackdrop);
    t.Field("activeCamera", &R::activeCamera);
    t.Field("audioObject0", &R::audioObject0);
    t.Field("audioObject1", &R::audioObject1);
    t.Field("audioObject2", &R::audioObject2);
    t.Field("audioObject3", &R::audioObject3);
    t.Field("audioObject4", &R::audioObject4);
    t.Field("audioObject5", &R::audioObject5);
    t.Field("buttonScreenPrefab", &R::buttonScreenPrefab);
    t.Field("command", &R::command);
    t.Field("fogStart", &R::fogStart);
    t.Field("fogEaseStart", &R::fogEaseStart);
    t.Field("fogEasing", &R::fogEasing);
    t.Field("firstBegin", &R::firstBegin);
    t.Field("pitchFade", &R::pitchFade);
    t.Field("timeScaleFade", &R::timeScaleFade);
    t.Field("fadeStartRealtime", &R::fadeStartRealtime);
    t.Field("pauseScreenDue", &R::pauseScreenDue);
    t.Field("pauseScreenPending", &R::pauseScreenPending);
    t.Field("pauseScreen", &R::pauseScreen);
    t.Start(&R::InitRunFlow);
    t.Update(&R::FlowUpdate);
    // These steps can be started by name without going through command; PauseRun makes its refusal
    // test itself, so the test holds on this path too.
    t.Method("ShowLeaderboard", &R::ShowLeaderboard);
    t.Method("StartBeginRun", &R::StartBeginRun);
    t.Method("ShowPauseScreen", &R::ShowPauseScreen);
    t.Method("PauseRun", &R::PauseRun);
    t.Method("EndRunToResults", &R::EndRunToResults);
    t.Method("LoadMenuLevel", &R::LoadMenuLevel);
}

}  // namespace sb
