#pragma once
// The HUD's streak stage and distance milestone display on StreakDisplayObject.
//
// Stages 0 to 4 are shown by six objects whose renderers are switched by stage and which sway
// with the device's sideways tilt; showing a stage from 1 to 4 pays its bonus (100, 250, 500,
// 500 points) into the score tracker's bonus points every time, flies the bonus number across
// the HUD for 2 s and plays the streak cue; stage 0 hides everything and plays the reset cue.
// The streak meter raises `stage`; the player run writes 0 into it after a respawn or a dash
// attack and writes `milestoneValue` before it shows a distance milestone.
//
// The milestone panel is placed from a world point of displayCamera into its local position,
// so its parent sits at the identity transform. Clock: game time throughout.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "platform/render/Camera.h"

namespace sb {

class StreakBonusDisplay : public Behaviour {
public:
    static constexpr float kStepInterval = 0.1f;  // seconds of game time between StepAnimation
    static constexpr float kBonusShowTime = 2.0f;
    static constexpr float kSlideTime = 2.0f;  // each of slide in and slide out

    Handle<Transform> finalStageObject;  // scene data: shown at stage 4
    Handle<Transform> stageObject1;      // scene data: shown at stage 3
    Handle<Transform> stageObject2;      // scene data: shown at stages 1, 2 and 3
    Handle<Transform> stageObject3;      // scene data: shown at stage 3
    Handle<Transform> stageObject4;      // scene data: shown at stage 3
    Handle<Transform> stageObject5;      // scene data: shown at stages 2 and 3
    Handle<Transform> tiltPart;          // scene data: placed and turned by the tilt
    Handle<Transform> milestonePanel;    // scene data: slides in for a distance milestone
    Handle<Transform> milestoneText;     // scene data: its text mesh shows the milestone
    Handle<Transform> scoreObject;       // scene data: carries ScoreAndAchievements
    Handle<Transform> bonusText;         // scene data: text mesh and renderer of the bonus
    Handle<Camera> displayCamera;        // scene data: its view's top places the panel
    float tilt = 0.0f;                   // -acceleration.x × 2.2, every frame
    bool showFinal = false;
    float finalTargetX = 0.0f;
    float finalTargetAngle = 0.0f;
    bool show1 = false;
    float targetX1 = 0.0f;
    float targetAngle1 = 0.0f;
    bool show2 = false;
    float targetX2 = 0.0f;
    float targetAngle2 = 0.0f;
    bool show3 = false;
    float targetX3 = 0.0f;
    float targetAngle3 = 0.0f;
    bool show4 = false;
    float targetX4 = 0.0f;
    float targetAngle4 = 0.0f;
    bool show5 = false;
    float targetX5 = 0.0f;
    float targetAngle5 = 0.0f;
    // Current streak stage, 0 to 4.
    int stage = 0;
    // The distance milestone to show next, written just before ShowDistanceMilestone.
    int milestoneValue = 0;
    int slideState = 0;       // milestone panel: 0 still, 1 sliding in, 2 sliding out
    float pulseStart = 0.0f;  // seconds of game time: start of the bonus text animation
    int pulseState = 0;       // 1 while the bonus text animates
    float pulse = 0.0f;       // 0 .. 0.7
    Vector3 panelTop;         // world point of the top centre of displayCamera's view

    // The bonus number's flight; the caller starts the routine (this display does).
    Routine ShowBonusPoints(int bonus);
    // Writes `milestoneValue` with its suffix into the milestone text and slides the panel in
    // (2 s) and out again (2 s). The caller starts the routine on its own behaviour.
    Routine ShowDistanceMilestone();
    // Shows `stage` at once: the stage's objects, its bonus, the bonus text and the cue (stage 0
    // hides the objects and plays the reset cue; a stage outside 0..4 does nothing). The routine
    // completes in its first part; the caller starts it on its own behaviour.
    Routine ShowStreakStage();

    // Per-frame message: tilt, then the visibility and sway of the six stage objects.
    void TiltObjectsUpdate();
    // Invoked by name every 0.1 s: tilt part, milestone slide and bonus text.
    void StepAnimation();
    // Start message: places the milestone panel above the view and starts the 0.1 s timer.
    Routine SetupStreakDisplay();

    // The milestone text for a distance value: the number and the milestone suffix.
    static std::string MilestoneText(int value);
    // The bonus points stage 1..4 pays; 0 for any other stage.
    static int StageBonus(int stage);

private:
    Routine ShowBonusPointsRoutine(int bonus);
    Routine DistanceMilestoneRoutine();
    Routine StreakStageRoutine();
    Routine SetupStreakDisplayRoutine();
};

}  // namespace sb
