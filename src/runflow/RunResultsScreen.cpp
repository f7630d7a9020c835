/*
 * Carries a finished run from the game to its results. ShowRunResultsRoutine records the run, has
 * the achievements evaluated and banks the coins, then shows either the missions panel, from which
 * ReturnToResultsRoutine leads on, or the results screen itself. The routines build the objects
 * and set state fields and start times; ResultsUpdate reads those each frame and draws fades, the
 * score count-up and the achievement rows from the time passed. The post-run scene uses the same
 * count-up on a panel that already stands in the scene. Because the steps can be reached more than
 * once, coins, score report and count-up timer each have their own guard against repeats.
 */
#include "runflow/RunResultsScreen.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Content.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/TextFormat.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/TextMesh.h"
#include "platform/services/BannerAds.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/Services.h"
#include "progression/AchievementItem.h"
#include "progression/MissionsList.h"
#include "progression/RunRecorder.h"
#include "progression/ScoreAndAchievements.h"
#include "run/PlayerRunController.h"
#include "runflow/RunFlowController.h"
#include "runflow/ScreenControls.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"
#include "shared/VehicleTable.h"
#include "world/RunDirector.h"
#include "world/SoundBoard.h"

namespace sb {
namespace {

// The backdrop's pose under the results camera (a 10 x 10 plane turned to face the camera).
constexpr Vector3 kBackdropPosition{0.0f, 0.01321f, 3.2024f};
constexpr Vector3 kBackdropEuler{90.0f, 180.0f, 0.0f};
// On the 10 x 10 plane x and z give 40.04 by 53.39 units; y lies along the plane's normal and does
// not change the visible size.
constexpr Vector3 kBackdropScale{4.004f, 0.2569f, 5.339f};

// Row slot delays after rowsStart, seconds.
constexpr std::array<float, 3> kRowDelays{0.0f, 0.2f, 0.4f};
// One grey for all three colour channels of the glow; RowsStep moves just the alpha, between 0 and
// kRowGlowPeak.
constexpr float kRowGlowGrey = 0.5f;
constexpr float kRowGlowPeak = 0.3f;
constexpr float kRowTextPeak = 0.7f;

// Passes null through, so the result of a Find can be handed in unchecked.
TextMesh* TextOf(Transform* t) {
    return t ? t->gameObject().GetComponent<TextMesh>() : nullptr;
}

// A missing transform or text mesh is skipped silently: a screen without one of its texts still
// shows the rest.
void SetText(Transform* t, std::string text) {
    if (TextMesh* mesh = TextOf(t)) mesh->setText(std::move(text));
}

// A null renderer is skipped, which lets callers pass a GetComponent result or an empty handle's
// pointer directly.
void SetMaterialFloat(Renderer* renderer, std::string_view property, float value) {
    if (renderer) renderer->material()->SetFloat(property, value);
}

// The fade is a material property of the renderer that sits on the same object as the text mesh,
// not a property of the text mesh itself.
void SetTextFade(TextMesh* text, float value) {
    if (!text) return;
    SetMaterialFloat(text->gameObject().GetComponent<Renderer>(), ids::FloatPropertyF, value);
}

// The texture goes on the renderer of the row's icon child; a row without that child or renderer
// keeps its look.
void SetIcon(Transform& row, const std::shared_ptr<Texture>& texture) {
    Transform* icon = row.Find(ids::RowChildA);
    if (Renderer* renderer = icon ? icon->gameObject().GetComponent<Renderer>() : nullptr)
        renderer->material()->SetTexture(ids::TexturePropertyA, texture);
}

// Null both for an empty handle and for an object without the component, so callers need one test
// for the two cases.
const AchievementItem* ItemOf(const Handle<GameObject>& object) {
    return object ? object->GetComponent<AchievementItem>() : nullptr;
}

void EnableCamera(Camera* camera, bool on) {
    if (camera) camera->setEnabled(on);
}

}  // namespace

// --- helpers --------------------------------------------------------------------------------

RunResultsScreen* RunResultsScreen::Find(Scene& scene) {
    // The base class lookup can yield another kind of run-end screen; the cast turns that case,
    // like a missing screen, into null.
    return dynamic_cast<RunResultsScreen*>(RunEndScreen::Find(scene));
}

std::string RunResultsScreen::GroupDigits(int64_t value) {
    return TextFormat::GroupDigits(value, ids::TextSeparator);
}

// Rounds down and saturates, because converting a double outside the int64 range is undefined in
// C++. Examples: 1234.9 gives 1234, -0.5 gives -1, 1e30 gives the largest int64 and NaN gives 0.
int64_t RunResultsScreen::FloorToInt64(double value) {
    if (std::isnan(value)) return 0;
    const double floored = std::floor(value);
    // 2^63 is exactly representable; anything at or above it saturates.
    constexpr double kLimit = 9223372036854775808.0;
    if (floored >= kLimit) return std::numeric_limits<int64_t>::max();
    // Strictly below: -2^63 itself fits into int64 and goes through the cast.
    if (floored < -kLimit) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(floored);
}

// Local x of the coin symbol for a coin count of the given number of digits, so that the symbol
// moves along as the number gets wider. Three digits read entry 2, 0.498; with 0 digits or more
// than six the symbol stays where it is.
float RunResultsScreen::CoinIconX(int digits, float current) {
    constexpr std::array<float, 6> kX{0.344f, 0.424f, 0.498f, 0.574f, 0.644f, 0.722f};
    if (digits < 1 || digits > static_cast<int>(kX.size())) return current;
    return kX[static_cast<size_t>(digits - 1)];
}

// Looks the recorder up afresh and overwrites the handle, also with null when it is missing.
// ResultsUpdate tests that handle, so without a recorder the count-up does not run and the panel
// texts keep their content.
RunRecorder* RunResultsScreen::FindRecorder() {
    GameObject* object = scene().Find(ids::RunRecorderObject);
    runRecorder = object ? object->GetComponent<RunRecorder>() : nullptr;
    if (!runRecorder)
        log().Error("{}: no RunRecorder on {}; the run is not shown", gameObject().name,
                    ids::RunRecorderObject);
    return runRecorder.get();
}

// An unset host returns null without a word; the warning is for a host that is set but lacks the
// component. Callers must handle null in both cases.
ScreenControls* RunResultsScreen::HostController() const {
    ScreenControls* controller =
        sceneControllerHost ? sceneControllerHost->gameObject().GetComponent<ScreenControls>()
                            : nullptr;
    if (!controller && sceneControllerHost)
        log().Warning("{}: sceneControllerHost carries no input controller", gameObject().name);
    return controller;
}

// Makes the results camera the shown one and records it in the flow controller, whose next screen
// switch turns off whatever is recorded there. With hideShown the recorded camera goes off first
// and the results camera on last, so the results camera ends enabled even when it was the recorded
// one.
void RunResultsScreen::ShowResultsCamera(bool hideShown) {
    Camera* camera = resultsCamera.get();
    if (RunFlowController* flow = flowController.get()) {
        if (Transform* shown = flow->activeCamera.get(); shown && hideShown)
            EnableCamera(shown->gameObject().GetComponent<Camera>(), false);
        flow->activeCamera = camera ? &camera->transform() : nullptr;
    }
    EnableCamera(camera, true);
}

// Fills just the handles that are empty, so references set in the scene data or found earlier
// stay, and repeated calls are cheap. Nothing is logged here; the callers that need a reference
// report its absence.
void RunResultsScreen::FindRunReferences() {
    if (!flowController) {
        GameObject* root = scene().Find(ids::ControlRootObject);
        Transform* child = root ? root->transform().Find(ids::FlowControllerChild) : nullptr;
        flowController = child ? child->gameObject().GetComponent<RunFlowController>() : nullptr;
    }
    if (!scoreTracker) {
        GameObject* object = scene().Find(ids::ScoreTrackerObject);
        scoreTracker = object ? object->GetComponent<ScoreAndAchievements>() : nullptr;
    }
    if (!player) {
        GameObject* object = scene().Find(ids::PlayerObject);
        player = object ? object->GetComponent<PlayerRunController>() : nullptr;
    }
}

// Resolved from screenRoot on each call, so the answer follows a change of screen; null while no
// screen is set or the screen lacks the panel.
Transform* RunResultsScreen::ResultsPanel() const {
    return screenRoot ? screenRoot->Find(ids::ResultsPanelObject) : nullptr;
}

// --- start ----------------------------------------------------------------------------------

void RunResultsScreen::InitResultsScreen() {
    // The component serves two scenes: in the run scene it just collects references and waits to
    // be called, in the post-run scene it starts its screen by itself.
    const std::string& level = scene().loadedLevelName();
    if (level == ids::RunScene) FindRunReferences();
    if (level == ids::PostRunScene) {
        StartCoroutine(ShowPostRunScreen());
        const int32_t sound = prefs().GetInt(keys::SoundEnabled.name);
        log().Info("{}: SoundEnabled {}", gameObject().name, sound);
        // A stored value of exactly 1 switches the sound on; with another value the camera's audio
        // source and sound board stay as the scene has them.
        if (sound == 1) {
            if (GameObject* cameraObject = scene().Find(ids::MainCameraObject)) {
                if (auto* source = cameraObject->GetComponent<AudioSource>())
                    source->setEnabled(true);
                if (auto* board = cameraObject->GetComponent<SoundBoard>()) board->soundOn = true;
            }
        }
    }
}

// --- the three screen routines ----------------------------------------------------------------

Routine RunResultsScreen::ShowRunResults() {
    // This name and the three after it are the ones registered at the end of the file; each hands
    // back the routine that does the work.
    return ShowRunResultsRoutine();
}

Routine RunResultsScreen::ReturnToResults() {
    return ReturnToResultsRoutine();
}

Routine RunResultsScreen::ShowPostRunScreen() {
    return ShowPostRunScreenRoutine();
}

Routine RunResultsScreen::ShowAchievementRows() {
    return ShowAchievementRowsRoutine();
}

// Ends in one of two ways: with the missions panel up, where the routine returns and
// ReturnToResults has to continue, or with the results, where it lasts until the count-up is over.
Routine RunResultsScreen::ShowRunResultsRoutine() {
    log().Info("run results shown");
    trace().Event("run-results");
    FindRunReferences();
    // Each of the two acts once per run scene, however often this routine starts.
    if (RunRecorder* recorder = FindRecorder()) recorder->RecordRun();
    if (ScoreAndAchievements* tracker = scoreTracker.get()) {
        tracker->EvaluateAchievements();
    } else {
        log().Error("{}: no ScoreAndAchievements on {}; achievements are not evaluated",
                    gameObject().name, ids::ScoreTrackerObject);
    }

    // Banked before the missions panel: a player who quits there keeps the run's coins.
    BankRunCoins();

    // The flag is cleared before the prefab is checked. A missing prefab therefore falls through
    // to the results below, and the same award does not bring the panel up again.
    if (ScoreAndAchievements* tracker = scoreTracker.get(); tracker && tracker->awardGranted) {
        // The missions panel first; the results wait for ReturnToResults.
        tracker->awardGranted = false;
        if (!missionsListPrefab) {
            log().Error("{}: no missions panel prefab; the results are shown instead",
                        gameObject().name);
        } else {
            GameObject& panel = scene().Instantiate(missionsListPrefab->gameObject(),
                                                    Vector3::zero(), Quaternion::identity());
            panel.name = std::string(ids::MissionsListObject);
            // The panel takes the place of the current screen until MakeResultsInstance sets
            // screenRoot to the results screen.
            screenRoot = &panel.transform();
            if (auto* list = panel.GetComponent<MissionsList>()) {
                // Started but not awaited: the camera and input switches below do not wait for the
                // rows to be complete.
                StartCoroutine(list->BuildMissionRows());
            } else {
                log().Error("{}: the missions panel carries no MissionsList", gameObject().name);
            }
            // The panel brings its own overlay camera, which takes over from the run-end camera.
            // ReturnToResultsRoutine finds that camera by name and turns it off again.
            EnableCamera(runEndCamera.get(), false);
            Transform* overlay = panel.transform().Find(ids::OverlayCameraObject);
            EnableCamera(overlay ? overlay->gameObject().GetComponent<Camera>() : nullptr, true);
            if (ScreenControls* controller = HostController())
                controller->SetMode(ScreenControls::kButtonScreen);
            co_return;
        }
    }

    co_await PresentResultsRoutine();
}

// The second half of ShowRunResultsRoutine after the missions panel. Recording and evaluation are
// not repeated; the cameras are switched first, so the panel's overlay is gone before the results
// are built.
Routine RunResultsScreen::ReturnToResultsRoutine() {
    if (!runRecorder) FindRecorder();
    FindRunReferences();
    ShowResultsCamera(true);
    if (GameObject* overlay = scene().Find(ids::OverlayCameraObject))
        EnableCamera(overlay->GetComponent<Camera>(), false);
    co_await PresentResultsRoutine();
}

Routine RunResultsScreen::PresentResultsRoutine() {
    // The screen instance first; its parts are built one frame later, once it has started.
    Handle<RunResultsScreen> self(this);
    MakeResultsInstance();
    co_await NextFrame();
    if (!self) co_return;
    BuildResultsScreen();
    // The count-up of this build ends on this build's own timer: a later build within the two
    // seconds starts its own count and must not be cut short by this one.
    const int build = ++presentationBuild;
    co_await WaitForSeconds(kPresentationSeconds);
    // The handle has to be tested first: presentationBuild is a member and may be read only while
    // the component exists. If build 1 is still waiting when build 2 starts, build 1 finds 2 here
    // and leaves the state alone.
    if (!self || build != presentationBuild) co_return;
    // From here on ResultsUpdate skips PresentationStep, and the texts keep the full values, which
    // they reached one second into the presentation.
    presentationState = kPresented;
    presentationStart = time().time();
}

// Works like PresentResultsRoutine, but on a panel already in the scene: nothing is instantiated,
// no frame is waited for, and neither coins nor score are handled. It shares presentationBuild, so
// a later build of either kind cancels this timer too.
Routine RunResultsScreen::ShowPostRunScreenRoutine() {
    Handle<RunResultsScreen> self(this);
    RunRecorder* recorder = FindRecorder();
    GameObject* panel = scene().Find(ids::PostRunPanelObject);
    if (!panel) log().Error("{}: no {} in this scene", gameObject().name, ids::PostRunPanelObject);
    screenRoot = panel ? &panel->transform() : nullptr;
    TakePanelChildren();
    // The multiplier comes from the recorder here, while BuildResultsScreen takes it from the
    // score tracker. Without a recorder the text shows 0.
    SetText(multiplierText.get(), std::string(ids::CountPrefix) +
                                      std::to_string(recorder ? recorder->lastMultiplier : 0));
    presentationStart = time().time();
    BuildVehiclePreview();
    presentationState = kPresenting;
    const int build = ++presentationBuild;
    co_await WaitForSeconds(kPresentationSeconds);
    if (!self || build != presentationBuild) co_return;
    presentationState = kPresented;
    presentationStart = time().time();
}

// Without a prefab screenRoot becomes null, so that the build one frame later does not work on the
// previous screen. The banner is requested in either case.
void RunResultsScreen::MakeResultsInstance() {
    if (!resultsScreenPrefab) {
        log().Error("{}: no results screen prefab", gameObject().name);
        screenRoot = nullptr;
    } else {
        GameObject& instance = scene().Instantiate(resultsScreenPrefab->gameObject(),
                                                   transform().position(), transform().rotation());
        instance.name = std::string(ids::ResultsScreenObject);
        screenRoot = &instance.transform();
    }
    BannerAds& banners = services().bannerAds();
    banners.CreateBanner(banners.adUnitId(), kBannerType, kBannerPosition);
}

// Needs the instance made by MakeResultsInstance. The order inside matters: the panel's children
// are taken before the texts are written and before the preview is hung on its anchor, and the
// cameras switch last, when the screen is complete.
void RunResultsScreen::BuildResultsScreen() {
    Camera* camera = resultsCamera.get();
    if (!camera) log().Error("{}: no results camera", gameObject().name);
    if (Transform* root = screenRoot.get()) {
        root->SetParent(camera ? &camera->transform() : nullptr);
        root->setLocalPosition(Vector3::zero());
        // These are world angles, unlike the backdrop's local ones below: the screen ends up
        // without world rotation however the camera is turned.
        root->setEulerAngles(Vector3::zero());
    }
    if (GameObject* backdrop = content().Prefab(ids::ResultsBackdropResource)) {
        GameObject& copy =
            scene().Instantiate(*backdrop, transform().position(), transform().rotation());
        // Parent first, then the local pose: position, angles and scale are meant relative to the
        // results camera. Without a camera they act as a world pose.
        copy.transform().SetParent(camera ? &camera->transform() : nullptr);
        copy.transform().setLocalPosition(kBackdropPosition);
        copy.transform().setLocalEulerAngles(kBackdropEuler);
        copy.transform().setLocalScale(kBackdropScale);
    } else {
        log().Error("{}: no prefab {}", gameObject().name, ids::ResultsBackdropResource);
    }
    TakePanelChildren();
    // Returns early when ShowRunResultsRoutine has already banked the coins; the director's flag
    // decides, not the path that led here.
    BankRunCoins();
    ReportScoreOnce();
    const ScoreAndAchievements* tracker = scoreTracker.get();
    SetText(multiplierText.get(), std::string(ids::CountPrefix) +
                                      std::to_string(tracker ? tracker->multiplierAfterRun : 0));
    // The screen's buttons are picked through the results camera.
    if (ScreenControls* controller = HostController()) {
        controller->SetMode(ScreenControls::kButtonScreen);
        controller->SetTouchCamera(camera ? &camera->transform() : nullptr);
    }
    // Taken now rather than when the instance was made, so the frame spent waiting does not count
    // and the score starts from 0.
    presentationStart = time().time();
    BuildVehiclePreview();
    presentationState = kPresenting;
    EnableCamera(runEndCamera.get(), false);
    // The run-end camera was switched off just above, so the camera recorded in the flow
    // controller is replaced without being switched off here.
    ShowResultsCamera(false);
}

// Points the text and anchor handles at the children of the current panel. With no panel the
// handles keep their former values; a child that is not found leaves its handle empty, and SetText
// then skips it.
void RunResultsScreen::TakePanelChildren() {
    Transform* panel = ResultsPanel();
    if (!panel) {
        log().Error("{}: the screen has no {}", gameObject().name, ids::ResultsPanelObject);
        return;
    }
    scoreText = panel->Find(ids::ScoreTextChild);
    distanceText = panel->Find(ids::DistanceTextChild);
    coinsText = panel->Find(ids::CoinsTextChild);
    multiplierText = panel->Find(ids::MultiplierTextChild);
    previewAnchor = panel->Find(ids::PreviewAnchorChild);
}

// Adds the run's coins to the stored balance once per run. The guard flag is on the scene's
// RunDirector, so it holds across repeated calls and across several instances of this screen.
void RunResultsScreen::BankRunCoins() {
    GameObject* directorObject = scene().Find(ids::DirectorObject);
    RunDirector* director = directorObject ? directorObject->GetComponent<RunDirector>() : nullptr;
    if (!director) {
        // Without the guard the run could be paid twice: nothing is paid or reported.
        log().Error("{}: no RunDirector on {}; coins are not banked", gameObject().name,
                    ids::DirectorObject);
        return;
    }
    if (director->coinsBanked) return;
    // Set before the player is looked at: a run without a player counts as banked with 0 coins and
    // is not tried again.
    director->coinsBanked = true;
    const int coins = player ? player->coins : 0;
    if (!player) log().Error("{}: no player; no coins are banked", gameObject().name);
    PrefAccess(prefs()).Add(keys::CoinBalance, coins);
    // Saved at once, so quitting on the results screen keeps the run's coins.
    prefs().Save();
    log().Info("{}: {}", ids::CoinsBankedLog, coins);
}

// The flag belongs to this component and is set before the request goes out, so a second build
// does not send the score again, and a failed report is not repeated either.
void RunResultsScreen::ReportScoreOnce() {
    if (scoreReported_) return;
    scoreReported_ = true;
    // The fraction is dropped, so 1234.9 is reported as 1234; without a recorder the reported
    // score is 0.
    const int64_t score = FloorToInt64(runRecorder ? runRecorder->lastScore : 0.0);
    Leaderboard& board = services().leaderboard();
    // The reply may come after this component is gone. The callback therefore holds a handle, not
    // a bare this, and drops the reply when the handle is empty.
    board.ReportScore(score, board.leaderboardId(), Handle<Component>(this),
                      [self = Handle<RunResultsScreen>(this)](bool success) {
                          if (self) self->HandleScoreReported(success);
                      });
}

// Logs the outcome and changes no state. The score is worked out again from the recorder, so the
// logged number is the recorder's value at the time of the reply.
void RunResultsScreen::HandleScoreReported(bool success) {
    if (!success) {
        log().Info("{}", ids::ScoreReportFailedLog);
        return;
    }
    const int64_t score = FloorToInt64(runRecorder ? runRecorder->lastScore : 0.0);
    log().Info("{}{}", ids::ScoreReportedLog, score);
}

void RunResultsScreen::BuildVehiclePreview() {
    // Cleared first, so each early return below leaves no old model for PresentationStep to fade.
    previewModel = nullptr;
    // Read as the run's vehicle reads it (outside 0..15: vehicle 6), so the preview is the
    // vehicle that was driven.
    const int index = PrefAccess(prefs()).SelectedVehicleIndex();
    GameObject* prefab = VehicleTable::Model(content(), index);
    if (!prefab) {
        log().Warning("{}: no vehicle preview for SelectedVehicleIndex {}", gameObject().name,
                      index);
        return;
    }
    GameObject& instance =
        scene().Instantiate(*prefab, transform().position(), transform().rotation());
    Transform& t = instance.transform();
    // Parent first: scale, angles and position below are then relative to the anchor, and the
    // model sits exactly on it.
    t.SetParent(previewAnchor.get());
    t.setLocalScale(Vector3(kPreviewScale, kPreviewScale, kPreviewScale));
    t.setLocalEulerAngles(Vector3::zero());
    t.setLocalPosition(Vector3::zero());
    if (Animation* animation = instance.GetComponent<Animation>()) {
        animation->CrossFade(ids::PreviewCrossFadeClip, 0.1f);
        animation->Blend(ids::PreviewBlendClip, 0.5f);
        // Both clips play at a quarter of their speed: one second of animation takes four seconds.
        if (AnimationState* s = animation->State(ids::PreviewCrossFadeClip)) s->setSpeed(0.25f);
        if (AnimationState* s = animation->State(ids::PreviewBlendClip)) s->setSpeed(0.25f);
    }
    Transform* body = t.Find(ids::VehicleModelChild);
    if (!body) {
        log().Error("{}: vehicle {} has no {}", gameObject().name, index, ids::VehicleModelChild);
        return;
    }
    // Set once the body is known to exist. PresentationStep fades the renderer on this object, not
    // one on the instance's root.
    previewModel = body;
    if (Renderer* renderer = body->gameObject().GetComponent<Renderer>()) {
        Material& material = *renderer->material();
        // The texture is taken before the shader changes and set again afterwards, so the preview
        // keeps its look whatever the change does to the material's properties.
        auto texture = material.GetTexture(ids::TexturePropertyA);
        if (auto shader = shaders().Find(previewShader)) {
            material.SetShader(std::move(shader));
        } else {
            log().Warning("{}: no shader \"{}\"; the preview keeps its own", gameObject().name,
                          previewShader);
        }
        material.SetTexture(ids::TexturePropertyA, std::move(texture));
        material.SetFloat(ids::FloatPropertyA, 0.0f);  // invisible until it fades in
    }
    body->gameObject().layer = kPreviewLayer;
}

// --- per frame --------------------------------------------------------------------------------

void RunResultsScreen::ResultsUpdate() {
    const float t = time().time();
    // The count-up needs both the presenting state and a recorder; the rows and the multiplier pop
    // below run independently of it.
    if (presentationState == kPresenting && runRecorder) PresentationStep(t);
    RowsStep(t);
    if (TextMesh* text = multiplierCountText.get()) {
        Transform& tr = text->transform();
        const Vector3 rest(kMultiplierRestScale, kMultiplierRestScale, kMultiplierRestScale);
        // Eases the pop set by ShowAchievementRowsRoutine back to rest. At 60 frames a second the
        // factor is 2/60, so each frame closes a thirtieth of the remaining gap, quickly at first
        // and then ever more slowly.
        tr.setLocalScale(Vector3::Lerp(tr.localScale(), rest, time().deltaTime() * 2.0f));
    }
}

// Every value is computed from the time since presentationStart, not added up frame by frame, so a
// slow frame skips ahead but does not lengthen the count-up.
void RunResultsScreen::PresentationStep(float t) {
    const RunRecorder& run = *runRecorder;
    const float e = t - presentationStart;
    // Slow at both ends and complete after one second: e = 0.25 gives about 0.156, e = 0.5 gives
    // 0.5, and from e = 1 on it stays 1.
    presentationFade = Mathf::SmoothStep(0.0f, 1.0f, e);
    if (Transform* model = previewModel.get())
        SetMaterialFloat(model->gameObject().GetComponent<Renderer>(), ids::FloatPropertyA,
                         presentationFade);
    SetMaterialFloat(fadeInObject.get(), ids::FloatPropertyB, Mathf::SmoothStep(0.0f, 1.0f, e));
    SetText(distanceText.get(), std::to_string(run.lastDistance) + std::string(ids::UnitSuffix));
    const std::string coins = std::to_string(run.lastCoins);
    SetText(coinsText.get(), coins);

    // Searched until found, then kept in the handle; if the symbol is destroyed with its screen,
    // the search starts again.
    if (!coinIcon) {
        // The results panel's own coin symbol first, then any object of that name.
        Transform* panel = ResultsPanel();
        Transform* icon = panel ? panel->FindDeep(ids::RowChildD) : nullptr;
        if (!icon) {
            GameObject* named = scene().Find(ids::RowChildD);
            icon = named ? &named->transform() : nullptr;
        }
        coinIcon = icon;
    }
    if (Transform* icon = coinIcon.get()) {
        Vector3 local = icon->localPosition();
        // The digits are counted on the text shown: 250 coins make three characters and put the
        // symbol at 0.498. Only x changes.
        local.x = CoinIconX(static_cast<int>(coins.size()), local.x);
        icon->setLocalPosition(local);
    }

    // Distance and coins appear at full value; the score alone counts up, over one second. A score
    // of 12345 at e = 0.5 is 6172.5 and shows as 6172 before grouping.
    const double shown = static_cast<double>(run.lastScore) * Mathf::Clamp01(e);
    SetText(scoreText.get(), GroupDigits(FloorToInt64(shown)));
}

// Runs the three rows through one loop. State 1 is a row whose glow is rising, state 2 one whose
// glow is held and then falls; a row in another state is left alone. ShowAchievementRowsRoutine
// sets state 1 and rowsStart.
void RunResultsScreen::RowsStep(float t) {
    const std::array<int*, 3> states{&rowStateA, &rowStateB, &rowStateC};
    const std::array<Renderer*, 3> glows{rowGlowA.get(), rowGlowB.get(), rowGlowC.get()};
    // Without a tracker the three handles are empty, ItemOf gives null and the icon change is
    // skipped, while glow and text go on.
    const std::array<Handle<GameObject>, 3> items = [&] {
        const ScoreAndAchievements* tracker = scoreTracker.get();
        if (!tracker) return std::array<Handle<GameObject>, 3>{};
        return std::array<Handle<GameObject>, 3>{tracker->shownItemA, tracker->shownItemB,
                                                 tracker->shownItemC};
    }();
    const std::array<Transform*, 3> rows{shownRowA.get(), shownRowB.get(), shownRowC.get()};
    const std::array<TextMesh*, 3> titles{rowTitleA.get(), rowTitleB.get(), rowTitleC.get()};
    const std::array<TextMesh*, 3> descriptions{rowDescriptionA.get(), rowDescriptionB.get(),
                                                rowDescriptionC.get()};
    for (size_t i = 0; i < 3; ++i) {
        int& state = *states[i];
        // Seconds into this row's own slot, negative before it begins. With rowsStart at 10.8 the
        // second row starts at 11.0; until then the interpolations below stay at their start
        // value.
        const float since = t - kRowDelays[i] - rowsStart;
        if (state == 1 && glows[i]) {
            glows[i]->material()->SetColor(ids::ColorPropertyA,
                                           Color(kRowGlowGrey, kRowGlowGrey, kRowGlowGrey,
                                                 Mathf::Lerp(0.0f, kRowGlowPeak, since * 4.0f)));
            // True from about 0.198 seconds on, when the alpha has reached roughly 0.24 of its
            // 0.3. The banner icon is set in this one frame, because the state moves on.
            if (since * 5.0f > 0.99f) {
                state = 2;
                const AchievementItem* item = ItemOf(items[i]);
                if (rows[i] && item) SetIcon(*rows[i], item->bannerIcon);
            }
        }
        // Not an else: a row that has just moved to state 2 is drawn here in the same frame, which
        // brings the glow to its peak.
        if (state == 2 && glows[i]) {
            // Equals since - 0.75. While it is negative the alpha stays at 0.3; after that it
            // falls to 0 within an eighth of a second, so the glow is gone 0.875 seconds into the
            // slot.
            const float fall = t - (0.75f + kRowDelays[i]) - rowsStart;
            glows[i]->material()->SetColor(ids::ColorPropertyA,
                                           Color(kRowGlowGrey, kRowGlowGrey, kRowGlowGrey,
                                                 Mathf::Lerp(kRowGlowPeak, 0.0f, fall * 8.0f)));
        }
        // The text fades in alongside the glow but over a full second, with 0.35 at half a second
        // and 0.7 at the end. It does not depend on the glow: a row without a glow renderer stays
        // in state 1 and still gets its text.
        if ((state == 1 || state == 2) && titles[i]) {
            const float fade = Mathf::Lerp(0.0f, kRowTextPeak, since);
            SetTextFade(titles[i], fade);
            SetTextFade(descriptions[i], fade);
        }
    }
}

// --- achievement rows and multiplier count ------------------------------------------------------

Routine RunResultsScreen::ShowAchievementRowsRoutine() {
    Handle<RunResultsScreen> self(this);
    FindRunReferences();
    ScoreAndAchievements* tracker = scoreTracker.get();
    if (!tracker) {
        log().Error("{}: no score tracker; no achievement rows", gameObject().name);
        co_return;
    }
    const std::array<Handle<GameObject>, 3> items{tracker->shownItemA, tracker->shownItemB,
                                                  tracker->shownItemC};
    const std::array<Handle<Transform>*, 3> rows{&shownRowA, &shownRowB, &shownRowC};
    const std::array<Handle<TextMesh>*, 3> titles{&rowTitleA, &rowTitleB, &rowTitleC};
    const std::array<Handle<TextMesh>*, 3> descriptions{&rowDescriptionA, &rowDescriptionB,
                                                        &rowDescriptionC};
    const std::array<int*, 3> states{&rowStateA, &rowStateB, &rowStateC};
    for (size_t i = 0; i < 3; ++i) {
        if (!items[i]) continue;
        // The first slot sets the start shared by all rows: they begin 0.8, 1.0 and 1.2 seconds
        // from now, once kRowDelays is added.
        if (i == 0) rowsStart = time().time() + 0.8f;
        Transform* row = rows[i]->get();
        Transform* title = row ? row->Find(ids::RowChildB) : nullptr;
        Transform* description = row ? row->Find(ids::RowChildC) : nullptr;
        *titles[i] = TextOf(title);
        *descriptions[i] = TextOf(description);
        *states[i] = 1;
        // Hidden right away, before the new texts are written, so they cannot flash up ahead of
        // their slot.
        SetTextFade(titles[i]->get(), 0.0f);
        SetTextFade(descriptions[i]->get(), 0.0f);
        const AchievementItem* item = ItemOf(items[i]);
        // Without an item the text is emptied, so the text the row came with does not remain.
        if (TextMesh* text = titles[i]->get()) text->setText(item ? item->title : "");
        if (TextMesh* text = descriptions[i]->get()) text->setText(item ? item->description : "");
    }

    // The next two achievements still to earn, in item order.
    Transform* goalRows[2] = {nextGoalRowA.get(), nextGoalRowB.get()};
    size_t goal = 0;
    // Base multiplier plus one for each earned achievement, so three earned flags give
    // kBaseMultiplier + 3. The loop must run through the whole list for this, even after both goal
    // rows are filled.
    int target = ScoreAndAchievements::kBaseMultiplier;
    for (const Handle<GameObject>& object : tracker->achievementItems) {
        const AchievementItem* item = ItemOf(object);
        if (!item) continue;
        // A flag counts 0 or 1, whatever else the store holds.
        const bool earned = prefs().GetInt(item->prefKey) != 0;
        target += earned ? 1 : 0;
        if (earned || goal >= 2) continue;
        if (Transform* row = goalRows[goal]) {
            SetText(row->Find(ids::RowChildB), item->title);
            SetText(row->Find(ids::RowChildC), item->description);
            SetIcon(*row, item->icon);
        }
        // Counts also when the row object is missing: the first open achievement belongs to row A
        // and the second to row B, whichever of the rows exist.
        ++goal;
    }

    // The count starts at the tracker's multiplier and climbs to the one the stored flags give.
    // With 4 shown and a target of 6 the text steps to 5 after 0.65 seconds and to 6 after 0.85.
    int shown = tracker->scoreMultiplier;
    // Captures by reference, so it prints the current count at each call. The captured locals live
    // in the coroutine's frame and stay valid across the waits.
    auto showMultiplier = [&] {
        if (TextMesh* text = multiplierCountText.get())
            text->setText(std::string(ids::MultiplierSuffix) + std::to_string(shown));
    };
    showMultiplier();
    co_await WaitForSeconds(0.45f);
    if (!self) co_return;
    // A target at or below the shown value gives no steps; the count does not run backwards.
    const int steps = target > shown ? target - shown : 0;
    for (int step = 0; step < steps; ++step) {
        // Fetched again in each step, since the screen can change during the wait.
        Transform* panel = ResultsPanel();
        if (multiplierStepPrefab && panel) {
            GameObject& effect = scene().Instantiate(
                multiplierStepPrefab->gameObject(), transform().position(), transform().rotation());
            effect.transform().SetParent(panel);
        }
        co_await WaitForSeconds(0.2f);
        if (!self) co_return;
        if (TextMesh* text = multiplierCountText.get()) {
            text->transform().setLocalScale(
                Vector3(kMultiplierPopScale, kMultiplierPopScale, kMultiplierPopScale));
            // Counted only when there is a text to show it; without one the step passes with its
            // effect but without pop or sound.
            ++shown;
            if (GameObject* cameraObject = scene().Find(ids::MainCameraObject)) {
                if (auto* board = cameraObject->GetComponent<SoundBoard>()) board->PlayResultsRow();
            }
            showMultiplier();
        }
    }
}

// Binds the names used outside the C++ code to fields and methods, and sets InitResultsScreen as
// start message and ResultsUpdate as per-frame message. The strings are independent of the member
// names, so renaming a member does not change them. presentationBuild and scoreReported_ are not
// in the table.
SB_REGISTER_COMPONENT(RunResultsScreen) {
    using R = RunResultsScreen;
    t.Field("scoreTracker", &R::scoreTracker);
    t.Field("player", &R::player);
    t.Field("screenRoot", &R::screenRoot);
    t.Field("flowController", &R::flowController);
    t.Field("previewAnchor", &R::previewAnchor);
    t.Field("previewShader", &R::previewShader);
    t.Field("fadeInObject", &R::fadeInObject);
    t.Field("scoreText", &R::scoreText);
    t.Field("distanceText", &R::distanceText);
    t.Field("coinsText", &R::coinsText);
    t.Field("previewModel", &R::previewModel);
    t.Field("multiplierText", &R::multiplierText);
    t.Field("shownRowA", &R::shownRowA);
    t.Field("shownRowB", &R::shownRowB);
    t.Field("shownRowC", &R::shownRowC);
    t.Field("nextGoalRowA", &R::nextGoalRowA);
    t.Field("nextGoalRowB", &R::nextGoalRowB);
    t.Field("runEndCamera", &R::runEndCamera);
    t.Field("resultsCamera", &R::resultsCamera);
    t.Field("resultsScreenPrefab", &R::resultsScreenPrefab);
    t.Field("missionsListPrefab", &R::missionsListPrefab);
    t.Field("multiplierCountText", &R::multiplierCountText);
    t.Field("rowGlowA", &R::rowGlowA);
    t.Field("rowGlowB", &R::rowGlowB);
    t.Field("rowGlowC", &R::rowGlowC);
    t.Field("rowTitleA", &R::rowTitleA);
    t.Field("rowDescriptionA", &R::rowDescriptionA);
    t.Field("rowTitleB", &R::rowTitleB);
    t.Field("rowDescriptionB", &R::rowDescriptionB);
    t.Field("rowTitleC", &R::rowTitleC);
    t.Field("rowDescriptionC", &R::rowDescriptionC);
    t.Field("runRecorder", &R::runRecorder);
    t.Field("multiplierStepPrefab", &R::multiplierStepPrefab);
    t.Field("sceneControllerHost", &R::sceneControllerHost);
    t.Field("coinIcon", &R::coinIcon);
    t.Field("presentationState", &R::presentationState);
    t.Field("presentationStart", &R::presentationStart);
    t.Field("presentationFade", &R::presentationFade);
    t.Field("rowsStart", &R::rowsStart);
    t.Field("rowStateA", &R::rowStateA);
    t.Field("rowStateB", &R::rowStateB);
    t.Field("rowStateC", &R::rowStateC);
    t.Start(&R::InitResultsScreen);
    t.Update(&R::ResultsUpdate);
    t.Method("ShowAchievementRows", &R::ShowAchievementRows);
    t.Method("ShowPostRunScreen", &R::ShowPostRunScreen);
    t.Method("ReturnToResults", &R::ReturnToResults);
    t.Method("ShowRunResults", &R::ShowRunResults);
    t.Method("HandleScoreReported", &R::HandleScoreReported);
}

}  // namespace sb
