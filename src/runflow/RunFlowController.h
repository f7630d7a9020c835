#pragma once
// The flow of a run, on the child FlowControllerChild of ControlRootObject in RunScene. Other
// components (the scene controller, scene data) write a small command code into `command`; the
// per-frame update dispatches it and clears it:
//   1 and 9 begin the run, 2 loads the menu level, 5 hands the run to the results screen,
//   6 shows the button screen, 7 pauses, 8 resumes; any other code stays and does nothing.
//
// Pausing does not stop the engine clock: the pause fades the time scale down to 0.0001 and the
// pitch of the run's audio sources down to 0, the resume fades both back to 1. Both fades are
// computed every frame from a stamp on the real-time clock (Time::realtimeSinceStartup), which
// keeps running while the game clock crawls; so do the pause-screen timer and the dispatch.
// The fog ease and the waits of the routines run on game time.
//
// At the first begin of a scene the controller switches the first road spawn point on and, for
// one second of game time, holds the vehicle at kStartSpeed while the fog distances ease.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class AudioSource;
class ScreenControls;

class RunFlowController : public Behaviour {
public:
    enum Command : int {
        kNone = 0,
        kBeginRun = 1,
        kLoadMenu = 2,
        kEndRunToResults = 5,
        kButtonScreen = 6,
        kPause = 7,
        kResume = 8,
        kStartBeginRun = 9,
    };
    enum Fade : int { kFadeIdle = 0, kFadeToPause = 1, kFadeToNormal = 2 };

    // Fields in declaration order.
    Handle<Transform> pauseScreenPrefab;     // scene data: instantiated when the pause screen shows
    Handle<Transform> playerTransform;       // PlayerObject, found at start
    Handle<Transform> mainCamera;            // MainCameraObject, found at start
    Handle<ScreenControls> sceneController;  // on SceneControllerObject, found at start
    Handle<Transform> pauseBackdrop;         // the backdrop instance while the pause screen shows
    // The camera object shown now; every screen switch disables the camera of the old one and
    // enables that of the new one. The results screen writes it too.
    Handle<Transform> activeCamera;
    // Scene data: audioObject0's source follows pause and resume on its own; 1 to 5 as one group,
    // gated by the source of audioObject1. An unset one is left out.
    Handle<Transform> audioObject0;
    Handle<Transform> audioObject1;
    Handle<Transform> audioObject2;
    Handle<Transform> audioObject3;
    Handle<Transform> audioObject4;
    Handle<Transform> audioObject5;
    Handle<Transform> buttonScreenPrefab;  // scene data: the screen of command 6
    int command = kNone;                   // scene data: RunScene starts with 1
    float fogStart = 65.0f;                // fog start distance during the run-start fog ease
    float fogEaseStart = 0.0f;             // game time at which the fog ease began
    bool fogEasing = false;
    bool firstBegin = true;  // the next begin is the first of this scene
    int pitchFade = kFadeIdle;
    int timeScaleFade = kFadeIdle;
    float fadeStartRealtime = 0.0f;  // real time of the last pause or resume
    float pauseScreenDue = 0.0f;     // real time
    bool pauseScreenPending = false;
    // The shown pause screen (named PauseScreenObject), kept so the resume removes exactly it.
    Handle<Transform> pauseScreen;

    static constexpr float kStartSpeed = 28.0f;     // held during the fog ease
    static constexpr float kFogEaseSeconds = 1.0f;  // game time
    static constexpr float kPausedTimeScale = 0.0001f;
    static constexpr float kPauseScreenDelay = 0.5f;    // real time
    static constexpr float kResumeCameraDelay = 0.03f;  // game time
    static constexpr float kFadeEnd = 0.995f;

    // The faded values, `d` seconds of real time after the pause or resume stamp.
    static float PauseTimeScale(float d);
    static float ResumeTimeScale(float d);
    static float PausePitch(float d);
    static float ResumePitch(float d, bool fast);  // fast: audioObject4 and 5
    // The start fog distance `t` seconds of game time into the fog ease.
    static float EasedFogStart(float t);

    // Operations.
    void ShowLeaderboard();
    void StartBeginRun();
    Routine ResumeRun();
    void ShowPauseScreen();
    void PauseRun();
    Routine ShowButtonScreen();
    void EndRunToResults();
    void LoadMenuLevel();
    Routine BeginRun();
    // Any level load that leaves a paused run: the time scale goes back to 1 and the fades stop,
    // so the next scene does not start at the pause's time scale.
    void ReleasePauseForLoad();
    // Per-frame message.
    void FlowUpdate();
    // Start message.
    void InitRunFlow();

private:
    Routine BeginRunRoutine();
    Routine ResumeRunRoutine();
    Routine ShowButtonScreenRoutine();
    void DispatchCommand();
    void FogEaseStep();
    void PitchFadeStep();
    void TimeScaleFadeStep();
    // A pause is refused while the player is crashed or the slow-motion shot runs.
    bool PauseRefused() const;
    void FlashRunFader();
    // Switches the shown camera: the old one's camera off, the new one's on.
    void ShowCamera(Transform* cameraObject);
    AudioSource* SourceOf(const Handle<Transform>& holder) const;
};

}  // namespace sb
