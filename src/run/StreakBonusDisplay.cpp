/*
 * Turns a streak stage or a distance milestone into points, sound and motion on the HUD. The
 * routines do the one-off work and leave their state in the show flags, slideState and pulseState;
 * the two animation methods read that state and move the objects. TiltObjectsUpdate handles the
 * stage objects every frame and stores the tilt, which StepAnimation reuses on its slower timer
 * for the tilt part, next to the panel slide and the bonus text. The setup routine fills panelTop,
 * the height the slides aim at, before it starts that timer.
 */
#include "run/StreakBonusDisplay.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "progression/ScoreAndAchievements.h"
#include "shared/Identifiers.h"
#include "world/SoundBoard.h"

namespace sb {
namespace {

Renderer* RendererOf(const Handle<Transform>& object) {
    Transform* t = object.get();
    return t ? t->gameObject().GetComponent<Renderer>() : nullptr;
}

TextMesh* TextOf(const Handle<Transform>& object) {
    Transform* t = object.get();
    return t ? t->gameObject().GetComponent<TextMesh>() : nullptr;
}

// Switches a renderer only when it differs, so a steady stage costs no renderer changes.
void ShowRenderer(Renderer* renderer, bool on) {
    if (renderer && renderer->enabled() != on) renderer->setEnabled(on);
}

// One stage object's sway: its x and angle targets for a tilt, and the ease rates (per second).
struct Sway {
    // A target is the base plus the tilt times its factor. The rate times the frame time is the
    // share of the remaining gap closed in that frame.
    float baseX, tiltX, xRate;
    float baseAngle, tiltAngle, angleRate;
};

// Eases one object towards the pose for the current tilt and reports the targets through the last
// two parameters. A hidden object is not moved and its targets keep their last values, so it
// continues from its old pose when shown again. With the first row below and a tilt of 1, x aims
// at -0.102 + 0.028 = -0.074 and the angle at -7 + 15 = 8 degrees.
void SwayObject(Transform* object, bool shown, const Sway& sway, float tilt, float dt,
                float& targetX, float& targetAngle) {
    if (!object) return;
    Renderer* renderer = object->gameObject().GetComponent<Renderer>();
    if (!shown) {
        ShowRenderer(renderer, false);
        return;
    }
    ShowRenderer(renderer, true);
    targetX = sway.baseX + sway.tiltX * tilt;
    targetAngle = sway.baseAngle + sway.tiltAngle * tilt;
    Vector3 local = object->localPosition();
    local.x = Mathf::Lerp(local.x, targetX, dt * sway.xRate);
    object->setLocalPosition(local);
    Vector3 euler = object->localEulerAngles();
    // LerpAngle takes the short way round the circle: an angle read back as 353 is only 7 degrees
    // from 0, where a plain Lerp would turn almost a full circle.
    euler.y = Mathf::LerpAngle(euler.y, targetAngle, dt * sway.angleRate);
    object->setLocalEulerAngles(euler);
}

}  // namespace

std::string StreakBonusDisplay::MilestoneText(int value) {
    return std::to_string(value) + std::string(ids::MilestoneSuffix);
}

int StreakBonusDisplay::StageBonus(int stage) {
    switch (stage) {
        case 1:
            return 100;
        case 2:
            return 250;
        case 3:
        // Climbing from stage 1 to 4 pays 100 + 250 + 500 + 500 = 1350 in all, and each further
        // showing of stage 4 adds another 500.
        case 4:
            return 500;
        default:
            return 0;
    }
}

Routine StreakBonusDisplay::ShowBonusPoints(int bonus) {
    return ShowBonusPointsRoutine(bonus);
}

Routine StreakBonusDisplay::ShowDistanceMilestone() {
    return DistanceMilestoneRoutine();
}

Routine StreakBonusDisplay::ShowStreakStage() {
    return StreakStageRoutine();
}

Routine StreakBonusDisplay::SetupStreakDisplay() {
    return SetupStreakDisplayRoutine();
}

Routine StreakBonusDisplay::ShowBonusPointsRoutine(int bonus) {
    // The component can be destroyed during the wait; the handle then tests false and the routine
    // ends without touching its members.
    Handle<StreakBonusDisplay> self(this);
    if (TextMesh* text = TextOf(bonusText)) text->setText(std::to_string(bonus));
    if (Renderer* renderer = RendererOf(bonusText)) renderer->setEnabled(true);
    pulseStart = time().time();
    pulseState = 1;
    co_await WaitForSeconds(kBonusShowTime);
    if (!self) co_return;
    pulseState = 0;
    if (Renderer* renderer = RendererOf(bonusText)) renderer->setEnabled(false);
}

Routine StreakBonusDisplay::DistanceMilestoneRoutine() {
    // Runs on the caller's behaviour: this display is re-checked after each wait.
    Handle<StreakBonusDisplay> self(this);
    if (TextMesh* text = TextOf(milestoneText)) text->setText(MilestoneText(milestoneValue));
    // The routine only sets the phase and its length; StepAnimation does the moving while the
    // state is 1 or 2.
    slideState = 1;
    co_await WaitForSeconds(kSlideTime);
    if (!self) co_return;
    slideState = 2;
    co_await WaitForSeconds(kSlideTime);
    if (!self) co_return;
    slideState = 0;
}

Routine StreakBonusDisplay::StreakStageRoutine() {
    const int shown = stage;
    if (shown < 0 || shown > 4) co_return;  // bad stage value: objects stay, nothing is paid
    // These flags only record the choice. TiltObjectsUpdate switches the renderers when it next
    // runs.
    show1 = shown == 3;
    show2 = shown >= 1 && shown <= 3;
    show3 = shown == 3;
    show4 = shown == 3;
    show5 = shown == 2 || shown == 3;
    showFinal = shown == 4;

    GameObject* camera = scene().Find(ids::MainCameraObject);
    SoundBoard* board = camera ? camera->GetComponent<SoundBoard>() : nullptr;
    // All flags are false by now, so the objects will be hidden; returning here keeps the reset
    // from paying or flying a bonus.
    if (shown == 0) {
        if (board) board->PlayStreakReset();
        co_return;
    }
    const int bonus = StageBonus(shown);
    Transform* tracker = scoreObject.get();
    if (auto* score =
            tracker ? tracker->gameObject().GetComponent<ScoreAndAchievements>() : nullptr) {
        score->bonusPoints += bonus;
        if (shown == 4) score->streakAwardFlag = true;
    } else {
        log().Warning("{}: no ScoreAndAchievements on scoreObject; stage {} pays nothing",
                      gameObject().path(), shown);
    }
    // Started on this display, so the flight does not depend on the behaviour that runs the stage
    // routine.
    StartCoroutine(ShowBonusPoints(bonus));
    if (board) board->PlayStreakBonus();
}

Routine StreakBonusDisplay::SetupStreakDisplayRoutine() {
    Transform* panel = milestonePanel.get();
    if (panel) {
        Vector3 local = panel->localPosition();
        local.y = 3.0f;
        panel->setLocalPosition(local);
    }
    co_await NextFrame();
    // Fetched again because the panel may have been destroyed while the routine waited for the
    // next frame.
    panel = milestonePanel.get();
    if (panel) {
        Vector3 local = panel->localPosition();
        local.y = 5.5f;
        panel->setLocalPosition(local);
    }
    if (const Camera* camera = displayCamera.get()) {
        // In viewport coordinates (0.5, 1) is the middle of the top edge; the third value is the
        // distance from the camera.
        panelTop = camera->ViewportToWorldPoint(Vector3(0.5f, 1.0f, 0.5f));
        // Just above the top edge of the view (the panel's parent is at the identity).
        if (panel) panel->setLocalPosition(panelTop + Vector3(0.0f, 0.6f, 0.0f));
    } else {
        log().Warning("{}: no displayCamera; the milestone panel stays where it is",
                      gameObject().path());
    }
    InvokeRepeating(ids::StepAnimation, 0.0f, kStepInterval);
}

void StreakBonusDisplay::TiltObjectsUpdate() {
    // A sideways reading of 0.5 gives a tilt of -1.1.
    tilt = -input().acceleration().x * 2.2f;
    const float dt = time().deltaTime();
    const float t = tilt;
    // Each row holds base x, x factor and x rate, then the same three for the angle. The rates
    // differ, so objects shown together follow the tilt at different speeds.
    SwayObject(stageObject1.get(), show1, {-0.102f, 0.028f, 2.0f, -7.0f, 15.0f, 2.0f}, t, dt,
               targetX1, targetAngle1);
    SwayObject(stageObject2.get(), show2, {-0.164f, 0.028f, 2.0f, -8.0f, 15.0f, 1.4f}, t, dt,
               targetX2, targetAngle2);
    SwayObject(stageObject3.get(), show3, {-0.113f, 0.028f, 1.0f, 0.0f, 6.0f, 3.0f}, t, dt,
               targetX3, targetAngle3);
    SwayObject(stageObject4.get(), show4, {-0.249f, 0.028f, 2.0f, -17.0f, 15.0f, 1.0f}, t, dt,
               targetX4, targetAngle4);
    SwayObject(stageObject5.get(), show5, {-0.213f, 0.028f, 1.0f, -13.0f, 15.0f, 0.8f}, t, dt,
               targetX5, targetAngle5);
    SwayObject(finalStageObject.get(), showFinal, {-0.163f, 0.02f, 2.0f, 0.0f, 12.0f, 2.0f}, t, dt,
               finalTargetX, finalTargetAngle);
}

void StreakBonusDisplay::StepAnimation() {
    const float dt = time().deltaTime();
    if (Transform* part = tiltPart.get()) {
        // Set directly, without easing: a tilt of 1 moves the part by -0.016 in x and z and turns
        // it to 13 degrees.
        part->setLocalPosition(Vector3(-0.075f, 0.145f, 0.073f) +
                               Vector3(-0.02f, 0.0f, -0.02f) * (0.8f * tilt));
        Vector3 euler = part->localEulerAngles();
        euler.y = 13.0f * tilt;
        part->setLocalEulerAngles(euler);
    }
    if (Transform* panel = milestonePanel.get()) {
        if (slideState == 1 || slideState == 2) {
            // Sliding in aims at the top edge of the view, sliding out at 0.6 above it, the height
            // where setup parked the panel.
            const float target = slideState == 1 ? panelTop.y : panelTop.y + 0.6f;
            Vector3 local = panel->localPosition();
            local.y = Mathf::Lerp(local.y, target, dt * 3.0f);
            panel->setLocalPosition(local);
        }
    }
    if (pulseState == 1) {
        // Progress comes from the elapsed time, not from counted steps, so a late call does not
        // slow the flight. After 1 s pulse is 0.35, which puts x at 1 - 8 × 0.525 = -3.2 and the
        // scale at 0.175.
        pulse = Mathf::Lerp(0.0f, 0.7f, (time().time() - pulseStart) * 0.5f);
        if (Transform* text = bonusText.get()) {
            Vector3 local = text->localPosition();
            local.x = Mathf::Lerp(1.0f, -7.0f, pulse * 1.5f);
            text->setLocalPosition(local);
            const float scale = pulse * 0.5f;
            text->setLocalScale(Vector3(scale, scale, scale));
        }
    }
}

SB_REGISTER_COMPONENT(StreakBonusDisplay) {
    using D = StreakBonusDisplay;
    t.Field("finalStageObject", &D::finalStageObject);
    t.Field("stageObject1", &D::stageObject1);
    t.Field("stageObject2", &D::stageObject2);
    t.Field("stageObject3", &D::stageObject3);
    t.Field("stageObject4", &D::stageObject4);
    t.Field("stageObject5", &D::stageObject5);
    t.Field("tiltPart", &D::tiltPart);
    t.Field("milestonePanel", &D::milestonePanel);
    t.Field("milestoneText", &D::milestoneText);
    t.Field("scoreObject", &D::scoreObject);
    t.Field("bonusText", &D::bonusText);
    t.Field("displayCamera", &D::displayCamera);
    t.Field("tilt", &D::tilt);
    t.Field("showFinal", &D::showFinal);
    t.Field("finalTargetX", &D::finalTargetX);
    t.Field("finalTargetAngle", &D::finalTargetAngle);
    t.Field("show1", &D::show1);
    t.Field("targetX1", &D::targetX1);
    t.Field("targetAngle1", &D::targetAngle1);
    t.Field("show2", &D::show2);
    t.Field("targetX2", &D::targetX2);
    t.Field("targetAngle2", &D::targetAngle2);
    t.Field("show3", &D::show3);
    t.Field("targetX3", &D::targetX3);
    t.Field("targetAngle3", &D::targetAngle3);
    t.Field("show4", &D::show4);
    t.Field("targetX4", &D::targetX4);
    t.Field("targetAngle4", &D::targetAngle4);
    t.Field("show5", &D::show5);
    t.Field("targetX5", &D::targetX5);
    t.Field("targetAngle5", &D::targetAngle5);
    t.Field("stage", &D::stage);
    t.Field("milestoneValue", &D::milestoneValue);
    t.Field("slideState", &D::slideState);
    t.Field("pulseStart", &D::pulseStart);
    t.Field("pulseState", &D::pulseState);
    t.Field("pulse", &D::pulse);
    t.Field("panelTop", &D::panelTop);
    // InvokeRepeating finds the method by its registered name.
    t.Method("StepAnimation", &D::StepAnimation);
    t.Start(&D::SetupStreakDisplay);
    t.Update(&D::TiltObjectsUpdate);
}

}  // namespace sb
