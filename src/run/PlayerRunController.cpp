#include "run/PlayerRunController.h"

#include <algorithm>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "progression/Identifiers.h"
#include "progression/PrefAccess.h"
#include "progression/PrefKeys.h"
#include "run/ChaseCamera.h"
#include "run/VehicleBody.h"
#include "runflow/StreakBonusDisplay.h"
#include "world/RunDirector.h"
#include "world/SoundBoard.h"

namespace sb {

// --- operations whose bodies come with later work ---------------------------------------------

void PlayerRunController::LogPowerUpType() {
    // Logs and clears pickedPowerUpType: comes with the power-ups.
}

void PlayerRunController::CollectCoinBonus() {
    // The coin-bonus power-up's payout by level: comes with the power-ups.
}

void PlayerRunController::SpeedStepUp() {
    if (speed < 35.0f) {
        speed += speedStep;
    } else if (speed < 45.0f) {
        speed += speedStep * 0.65f;
    }
}

Routine PlayerRunController::StartRespawn() {
    return RespawnRoutine();
}
Routine PlayerRunController::StartEndRun() {
    return EndRunRoutine();
}

void PlayerRunController::AfterCrash() {
    // Second-chance prompt or end of run after a crash: comes with the crash.
}

Routine PlayerRunController::StartCrashRoutine() {
    return CrashRoutine();
}
Routine PlayerRunController::StartTurnCooldown() {
    return TurnCooldownRoutine();
}

void PlayerRunController::Crash() {
    // Starts the crash routine: comes with the crash.
}

Routine PlayerRunController::StartDash() {
    return DashRoutine();
}
Routine PlayerRunController::StartSpeedPowerUp() {
    return SpeedPowerUpRoutine();
}

void PlayerRunController::AttachMagnet() {
    // Places the pickup magnet and sets its end time: comes with the power-ups.
}

Routine PlayerRunController::UseStartBoost() {
    return BoostRoutine();
}

void PlayerRunController::TurnAndFeedbackUpdate() {
    // The boost indicator pulses (first) and the magnet's end (last) come with the power-ups.
    HighSpeedSoundStep();
    HighSpeedEffectStep();
    MilestoneStep();
    TurnMemoryStep();
    TurnStep();
}

void PlayerRunController::HighSpeedSoundStep() {
    if (!highSpeedSoundAllowed || crashed) return;
    AudioSource* source =
        highSpeedSound ? highSpeedSound->gameObject().GetComponent<AudioSource>() : nullptr;
    if (!source) return;
    // The source is switched on only while the sound setting is on at that moment.
    if (speed > 50.0f && !highSpeedSoundOn && PrefAccess(prefs()).GetInt(keys::SoundEnabled) == 1) {
        source->setEnabled(true);
        highSpeedSoundOn = true;
        source->Play();
    }
    if (highSpeedSoundOn) {
        // Silent up to speed 56, 0.3 at 81.
        source->setVolume(Mathf::Lerp(0.0f, 0.3f, (speed - 56.0f) * 0.04f));
        if (speed < 50.0f) {
            source->setEnabled(false);
            highSpeedSoundOn = false;
        }
    }
}

void PlayerRunController::HighSpeedEffectStep() {
    Transform* effect = highSpeedEffect.get();
    Renderer* renderer = effect ? effect->gameObject().GetComponent<Renderer>() : nullptr;
    if (!renderer) return;
    if (speed > 50.0f && !highSpeedEffectOn) {
        renderer->setEnabled(true);
        highSpeedEffectOn = true;
    }
    if (!highSpeedEffectOn) return;
    renderer->material()->SetFloat(ids::FloatPropertyA,
                                   Mathf::Lerp(0.0f, 0.6f, (speed - 56.0f) * 0.04f));
    if (speed < 50.0f) {
        renderer->setEnabled(false);
        highSpeedEffectOn = false;
    }
    // The pulse: slowly down below 0.85, quickly up past 1.06, and again.
    const float dt = time().deltaTime();
    if (!effectPulseUp) {
        effectScale = Mathf::Lerp(effectScale, 0.7f, dt * 1.0f);
        if (effectScale < 0.85f) effectPulseUp = true;
    }
    if (effectPulseUp) {
        effectScale = Mathf::Lerp(effectScale, 1.1f, dt * 4.0f);
        if (effectScale > 1.06f) effectPulseUp = false;
    }
    effect->setLocalScale(Vector3(effectScale, effectScale, effectScale));
}

void PlayerRunController::MilestoneStep() {
    if (!(distance > static_cast<float>(nextMilestone))) return;
    StreakBonusDisplay* display =
        streakDisplayHolder ? streakDisplayHolder->gameObject().GetComponent<StreakBonusDisplay>()
                            : nullptr;
    if (display) {
        display->milestoneValue = nextMilestone;
        StartCoroutine(display->ShowDistanceMilestone());
    }
    nextMilestone += nextMilestone < 900 ? 250 : 500;
}

void PlayerRunController::TurnMemoryStep() {
    const float now = time().time();
    if (!turnSwipeKept && (moveCommand == 2 || moveCommand == 3)) {
        turnSwipeKept = true;
        turnSwipeTime = now;
    } else if (turnSwipeKept) {
        if (moveCommand == 0 || moveCommand == 1 || moveCommand == 4) turnSwipeKept = false;
        if (turnSwipeTime + kTurnSwipeWindow < now) {
            turnSwipeKept = false;
            // Only a turn command that is still waiting is dropped; a newer jump or duck stays.
            if (moveCommand == 2 || moveCommand == 3) moveCommand = 0;
        }
    }
}

void PlayerRunController::TurnStep() {
    if (crashed) return;
    VehicleBody* body = vehicleBody.get();
    if (!body) return;
    // At most one turn per frame: every check needs turnReady, which a turn clears at once.
    if (!autoPilot) {
        auto manual = [&](bool left) {
            if (SoundBoard* board = body->soundBoard.get()) board->PlayTurn();
            TakeTurn(left);
        };
        if (turnReady && body->onJunctionPiece) {
            if (moveCommand == 2) manual(true);
            if (turnReady && moveCommand == 3) manual(false);
        }
        if (turnReady && body->onLeftTurnPiece && moveCommand == 2) manual(true);
        if (turnReady && body->onRightTurnPiece && moveCommand == 3) manual(false);
    } else {
        // Junctions under the autopilot: draws 6 to 9 of 0..9 turn left, 0 to 5 right.
        if (turnReady && body->onJunctionPiece) TakeTurn(random().Range(0, 10) > 5);
        if (turnReady && body->onLeftTurnPiece) TakeTurn(true);
        if (turnReady && body->onRightTurnPiece) TakeTurn(false);
    }
}

void PlayerRunController::TakeTurn(bool left) {
    moveCommand = 0;
    StartCoroutine(StartTurnCooldown());
    const Transform* run = runTransform.get();
    yawBeforeTurn = run ? static_cast<int>(run->eulerAngles().y) : 0;
    yawAfterTurn = yawBeforeTurn + (left ? -90 : 90);
    turnTime = time().time();
    SpeedStepUp();
}

void PlayerRunController::LateralControl() {
    // Tilt steering, dash and edge push along the rig's local z: come with the lateral steering.
}

Routine PlayerRunController::RespawnRoutine() {
    // Comes with the respawn.
    co_return;
}

Routine PlayerRunController::EndRunRoutine() {
    // Comes with the end of run.
    co_return;
}

Routine PlayerRunController::CrashRoutine() {
    // Crash kind, crash motion and clips: come with the crash.
    co_return;
}

Routine PlayerRunController::TurnCooldownRoutine() {
    turnReady = false;
    co_await WaitForSeconds(kTurnCooldown);
    turnReady = true;
}

Routine PlayerRunController::DashRoutine() {
    // Comes with the lateral steering.
    co_return;
}

Routine PlayerRunController::SpeedPowerUpRoutine() {
    // Comes with the power-ups; the per-frame part is SpeedPowerUpStep below.
    co_return;
}

Routine PlayerRunController::BoostRoutine() {
    // Comes with the start boosts.
    co_return;
}

// --- run start ----------------------------------------------------------------------------------

void PlayerRunController::RunStart() {
    StartCoroutine(RunStartRoutine());
}

Routine PlayerRunController::RunStartRoutine() {
    // The objects named here are part of every run scene; a missing one leaves its reference
    // empty and the steps that use it out.
    runTransform = &transform();
    vehicleRoot = transform().Find(ids::PlayerChildName);
    vehicleBody = vehicleRoot ? vehicleRoot->GetComponent<VehicleBody>() : nullptr;
    if (GameObject* director = scene().Find(ids::DirectorObject)) {
        runDirector = director->GetComponent<RunDirector>();
    }
    if (GameObject* camera = scene().Find(ids::MainCameraObject)) {
        chaseCamera = camera->GetComponent<ChaseCamera>();
    }
    // The start-boost offer follows here in the same routine; it comes with the start boosts.
    co_return;
}

// --- per-frame motion ------------------------------------------------------------------------

void PlayerRunController::RunMovementUpdate() {
    if (RunDirector* director = runDirector.get()) director->coinDisplay = coins;
    if (crashMotion >= 1 && crashMotion <= 3) CrashMotionStep();
    // Forward motion uses the smoothed frame time, the distance the plain one.
    if (!crashed) {
        if (Transform* run = runTransform.get()) {
            run->Translate(Vector3::right() * (speed * time().smoothDeltaTime()));
        }
        distance += speed * time().deltaTime() * 0.5f;
    }
    TurnEaseStep();
    SpeedPowerUpStep();
    LateralControl();
}

void PlayerRunController::CrashMotionStep() {
    const float t = time().time() - crashTime;
    const float dt = time().deltaTime();
    switch (crashMotion) {
        case 1:  // stops after 1 s
            speed = Mathf::Lerp(crashSpeed, 0.0f, t);
            break;
        case 2:  // stops after 1.25 s
            speed = Mathf::Lerp(crashSpeed, 0.0f, t * 0.8f);
            break;
        default:  // 3: rolls back from 10 units per second to rest in 1.25 s
            speed = Mathf::Lerp(-10.0f, 0.0f, t * 0.8f);
            break;
    }
    if (Transform* root = vehicleRoot.get()) {
        Vector3 euler = root->eulerAngles();
        euler.y = Mathf::LerpAngle(euler.y, crashYaw, dt * 3.8f);
        root->setEulerAngles(euler);
    }
    if (Transform* run = runTransform.get()) run->Translate(Vector3::right() * (speed * dt));
    distance += speed * dt * 0.5f;
}

void PlayerRunController::TurnEaseStep() {
    const float t = time().time() - turnTime;
    if (!(t < kTurnEaseWindow)) return;
    Transform* run = runTransform.get();
    if (!run) return;
    Vector3 euler = run->eulerAngles();
    euler.y = Mathf::LerpAngle(static_cast<float>(yawBeforeTurn), static_cast<float>(yawAfterTurn),
                               t * TurnEaseRate(speed));
    run->setEulerAngles(euler);
    // Centres the player on the road after the turn, along the world axis the piece names.
    VehicleBody* body = vehicleBody.get();
    if (!body || (body->pieceAxis != 1 && body->pieceAxis != 2)) return;
    Vector3 position = run->position();
    if (body->pieceAxis == 1) {
        position.x = Mathf::Lerp(position.x, body->pieceCentre.x, t * 7.0f);
    } else {
        position.z = Mathf::Lerp(position.z, body->pieceCentre.z, t * 7.0f);
    }
    run->setPosition(position);
}

void PlayerRunController::SpeedPowerUpStep() {
    if (speedPowerUpActive != 1) return;
    const float now = time().time();
    const float dt = time().deltaTime();
    // Up toward 75 until 4 s before the end, then back toward the speed before the power-up.
    const float target = now < powerUpEndTime - 4.0f ? 75.0f : savedSpeed;
    speed = Mathf::Lerp(speed, target, dt * 3.0f);
    if (!(now > powerUpEndTime)) return;
    speed = savedSpeed;
    if (VehicleBody* body = vehicleBody.get()) body->UpdateEngineSound();
    autoPilot = false;
    if (RunDirector* director = runDirector.get()) {
        director->pickupInterval = savedPickupInterval;
        director->powerUpActive = false;
    }
    bestPickupsInPowerUp = std::max(bestPickupsInPowerUp, pickupsThisPowerUp);
    pickupsThisPowerUp = 0;
    speedPowerUpActive = 0;
}

SB_REGISTER_COMPONENT(PlayerRunController) {
    using P = PlayerRunController;
    t.Field("vehicleRoot", &P::vehicleRoot);
    t.Field("vehicleBody", &P::vehicleBody);
    t.Field("runDirector", &P::runDirector);
    t.Field("warmUpEffect", &P::warmUpEffect);
    t.Field("chaseCamera", &P::chaseCamera);
    t.Field("streakMeterHolder", &P::streakMeterHolder);
    t.Field("runTransform", &P::runTransform);
    t.Field("respawnPoint", &P::respawnPoint);
    t.Field("magnetPrefab", &P::magnetPrefab);
    t.Field("magnet", &P::magnet);
    t.Field("streakDisplayHolder", &P::streakDisplayHolder);
    t.Field("respawnPrefab", &P::respawnPrefab);
    t.Field("highSpeedSound", &P::highSpeedSound);
    t.Field("highSpeedEffect", &P::highSpeedEffect);
    t.Field("shortBoostIndicator", &P::shortBoostIndicator);
    t.Field("longBoostIndicator", &P::longBoostIndicator);
    t.Field("lateralCurve", &P::lateralCurve);
    t.Field("speed", &P::speed);
    t.Field("coins", &P::coins);
    t.Field("skipKnockdown", &P::skipKnockdown);
    t.Field("turnReady", &P::turnReady);
    t.Field("turnTime", &P::turnTime);
    t.Field("yawBeforeTurn", &P::yawBeforeTurn);
    t.Field("yawAfterTurn", &P::yawAfterTurn);
    t.Field("ducking", &P::ducking);
    t.Field("crashed", &P::crashed);
    t.Field("moveCommand", &P::moveCommand);
    t.Field("distance", &P::distance);
    t.Field("speedStep", &P::speedStep);
    t.Field("invulnerable", &P::invulnerable);
    t.Field("autoPilot", &P::autoPilot);
    t.Field("fellOff", &P::fellOff);
    t.Field("pickedPowerUpType", &P::pickedPowerUpType);
    t.Field("onEdgeSurface", &P::onEdgeSurface);
    t.Field("crashTime", &P::crashTime);
    t.Field("turnSwipeKept", &P::turnSwipeKept);
    t.Field("turnSwipeTime", &P::turnSwipeTime);
    t.Field("dashDirection", &P::dashDirection);
    t.Field("crashMotion", &P::crashMotion);
    t.Field("savedSpeed", &P::savedSpeed);
    t.Field("savedPickupInterval", &P::savedPickupInterval);
    t.Field("speedPowerUpActive", &P::speedPowerUpActive);
    t.Field("crashKind", &P::crashKind);
    t.Field("crashSpeed", &P::crashSpeed);
    t.Field("crashYaw", &P::crashYaw);
    t.Field("powerUpEndTime", &P::powerUpEndTime);
    t.Field("nextMilestone", &P::nextMilestone);
    t.Field("coinPickups", &P::coinPickups);
    t.Field("pickupsThisPowerUp", &P::pickupsThisPowerUp);
    t.Field("bestPickupsInPowerUp", &P::bestPickupsInPowerUp);
    t.Field("jumps", &P::jumps);
    t.Field("revives", &P::revives);
    t.Field("pickupsWhileCrashed", &P::pickupsWhileCrashed);
    t.Field("shieldPickups", &P::shieldPickups);
    t.Field("powerUpPickups", &P::powerUpPickups);
    t.Field("highSpeedSoundOn", &P::highSpeedSoundOn);
    t.Field("highSpeedEffectOn", &P::highSpeedEffectOn);
    t.Field("effectPulseUp", &P::effectPulseUp);
    t.Field("effectScale", &P::effectScale);
    t.Field("magnetEndTime", &P::magnetEndTime);
    t.Field("magnetActive", &P::magnetActive);
    t.Field("shortBoostOffered", &P::shortBoostOffered);
    t.Field("longBoostOffered", &P::longBoostOffered);
    t.Field("boostOfferActive", &P::boostOfferActive);
    t.Field("indicatorPulseUp", &P::indicatorPulseUp);
    t.Field("indicatorAlpha", &P::indicatorAlpha);
    t.Field("highSpeedSoundAllowed", &P::highSpeedSoundAllowed);
    t.Start(&P::RunStart);
    t.Update(&P::RunMovementUpdate);
    t.Update(&P::TurnAndFeedbackUpdate);
}

}  // namespace sb
