#pragma once
// The results screen of a run, on ResultsScreenObject of RunScene, and the post-run screen, on
// ResultsScreenObject of PostRunScene.
//
// Run scene: the end of the run starts the routine of ShowRunResults on its own component. The
// routine has the run recorder record the run and the score tracker evaluate the achievements
// (each acts once per run scene). When the evaluation granted an award, the missions panel is
// shown first (MissionsListObject, its overlay camera) and the results wait for ReturnToResults;
// otherwise the results screen is built at once: an instance of `resultsScreenPrefab` under
// `resultsCamera`, a backdrop, the score, distance, coin and multiplier texts, the selected
// vehicle as a slowly driving preview and a banner ad (a new banner replaces the last one). The
// run's coins go into CoinBalance (saved at once) as soon as the run is recorded, before the
// missions panel, so quitting on the panel loses none; RunDirector::coinsBanked, set before the
// credit, keeps it to once per run scene. The first build of the results reports the score to
// the leaderboard, once per run scene.
//
// Post-run scene: the start shows the recorded run again (texts, multiplier of the last run,
// vehicle preview) without recording, crediting, reporting, banners or camera switches.
//
// Per frame (ResultsUpdate): while a presentation runs (2 s after each build) the preview and
// `fadeInObject` fade in, the texts are written and the score counts up from 0 to the run's
// score in 1 s with digits grouped by threes; the achievement rows animate and the multiplier
// count eases back to its rest size. The rows and the multiplier count are filled by the
// routine of ShowAchievementRows, which the game itself never starts: scene data or a caller
// by name may.
//
// Times are game time (Time::time) in seconds. Routines run on the component that starts them
// and end with that component's object; each resumes only while this component still exists.
#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "run/RunEndScreen.h"

namespace sb {

class Camera;
class PlayerRunController;
class Renderer;
class RunFlowController;
class RunRecorder;
class Scene;
class ScreenControls;
class ScoreAndAchievements;
class TextMesh;

class RunResultsScreen : public RunEndScreen {
public:
    static constexpr int kNothingPresented = -100;
    static constexpr int kPresenting = 1;
    static constexpr int kPresented = 2;
    static constexpr float kPresentationSeconds = 2.0f;
    static constexpr int kBannerType = 4;      // a smart banner
    static constexpr int kBannerPosition = 5;  // bottom centre
    static constexpr int kPreviewLayer = 22;   // rendered by the results camera
    static constexpr float kPreviewScale = 0.9f;
    static constexpr float kMultiplierRestScale = 0.0773f;
    static constexpr float kMultiplierPopScale = 0.09f;

    // Fields in declaration order; "scene data" marks values that only the scene gives.
    Handle<ScoreAndAchievements> scoreTracker;  // set at start in RunScene
    Handle<PlayerRunController> player;         // set at start in RunScene
    Handle<Transform> screenRoot;  // the screen shown: results or missions instance, or the panel
    Handle<RunFlowController> flowController;  // ControlRootObject/FlowControllerChild, at start
    Handle<Transform> previewAnchor;           // PreviewAnchorChild of the results panel
    std::string previewShader;         // scene data: shader name given to the preview's material
    Handle<Renderer> fadeInObject;     // scene data: FloatPropertyB follows the presentation fade
    Handle<Transform> scoreText;       // ScoreTextChild (carries a TextMesh)
    Handle<Transform> distanceText;    // DistanceTextChild
    Handle<Transform> coinsText;       // CoinsTextChild
    Handle<Transform> previewModel;    // the preview's VehicleModelChild once built
    Handle<Transform> multiplierText;  // MultiplierTextChild
    Handle<Transform> shownRowA;       // scene data: the three achievement rows
    Handle<Transform> shownRowB;
    Handle<Transform> shownRowC;
    Handle<Transform> nextGoalRowA;  // scene data: the next two achievements to earn
    Handle<Transform> nextGoalRowB;
    Handle<Camera> runEndCamera;            // scene data: off once a screen shows
    Handle<Camera> resultsCamera;           // scene data: parent and camera of the screen
    Handle<Transform> resultsScreenPrefab;  // scene data
    Handle<Transform> missionsListPrefab;   // scene data: the missions panel
    Handle<TextMesh> multiplierCountText;   // scene data: the multiplier count-up
    Handle<Renderer> rowGlowA;              // scene data: glow of each achievement row
    Handle<Renderer> rowGlowB;
    Handle<Renderer> rowGlowC;
    Handle<TextMesh> rowTitleA;  // texts of the achievement rows, filled by the rows routine
    Handle<TextMesh> rowDescriptionA;
    Handle<TextMesh> rowTitleB;
    Handle<TextMesh> rowDescriptionB;
    Handle<TextMesh> rowTitleC;
    Handle<TextMesh> rowDescriptionC;
    Handle<RunRecorder> runRecorder;         // found by the routines
    Handle<Transform> multiplierStepPrefab;  // scene data: made once per multiplier step
    // Scene data: the object carrying the input controller that the results hand the screen to
    // (button screen, touch camera = the results camera).
    Handle<Transform> sceneControllerHost;
    Handle<Transform> coinIcon;  // placed after the coin count
    int presentationState = kNothingPresented;
    float presentationStart = 0.0f;
    int presentationBuild = 0;  // counts the builds; only the latest one's timer ends its count-up
    float presentationFade = 0.0f;
    float rowsStart = 0.0f;
    int rowStateA = 0;  // 0 not started, 1 glow rising, 2 icon set and glow falling
    int rowStateB = 0;
    int rowStateC = 0;

    // Each only creates its routine; the caller starts it on a component of its choice.
    Routine ShowAchievementRows();
    Routine ShowPostRunScreen();
    Routine ReturnToResults();
    Routine ShowRunResults() override;

    // Per-frame message: presentation, achievement rows, multiplier ease.
    void ResultsUpdate();
    // Start message: the run scene's references, or the post-run screen.
    void InitResultsScreen();
    // The leaderboard's answer to the score report; only logged.
    void HandleScoreReported(bool success);

    // The results component that callers reach by the name ResultsScreenObject: the object of
    // that name carrying a RunResultsScreen (a built screen instance shares the name but not the
    // component). Null when there is none.
    static RunResultsScreen* Find(Scene& scene);
    // Decimal digits in groups of three from the right, joined by ids::TextSeparator; a negative
    // value groups its magnitude and is prefixed with "-".
    static std::string GroupDigits(int64_t value);
    // The greatest integer not above `value`, saturated to the 64-bit range; NaN gives 0.
    static int64_t FloorToInt64(double value);
    // The coin icon's local x by the digit count of the coin text; unchanged for 7 or more.
    static float CoinIconX(int digits, float current);

private:
    Routine ShowRunResultsRoutine();
    Routine ReturnToResultsRoutine();
    // Makes the screen instance, builds it a frame later and starts the count-up after the
    // presentation delay; shared by both routines above.
    Routine PresentResultsRoutine();
    Routine ShowPostRunScreenRoutine();
    Routine ShowAchievementRowsRoutine();

    // The steps of a results build (one frame after the instance was made).
    void BuildResultsScreen();
    // Makes the results screen instance in screenRoot and shows a banner.
    void MakeResultsInstance();
    // scoreText .. previewAnchor from screenRoot's ResultsPanelObject.
    void TakePanelChildren();
    // The run's coins into CoinBalance and saved, once per run scene (RunDirector::coinsBanked).
    void BankRunCoins();
    // The run's score to the leaderboard, once per run scene.
    void ReportScoreOnce();
    bool scoreReported_ = false;
    void BuildVehiclePreview();
    // References of the run scene, looked up again when the start did not set them.
    void FindRunReferences();
    RunRecorder* FindRecorder();
    ScreenControls* HostController() const;
    // The flow's shown camera becomes the results camera, which is switched on; `hideShown`
    // first switches off the camera the flow showed until now.
    void ShowResultsCamera(bool hideShown);
    Transform* ResultsPanel() const;
    void PresentationStep(float t);
    void RowsStep(float t);
};

}  // namespace sb
