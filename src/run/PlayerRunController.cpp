/*
 * Drives the player's run: forward motion, turns, steering, power-ups, crashes and respawns.
 * Per-frame steps do the moving and easing, coroutines do the timed parts, and the two meet in
 * shared fields: a routine writes a start time, an end time or a state, and the steps read it in
 * later frames. A crash sets `crashed`, which stops driving, steering and turning, then leads
 * through AfterCrash to the second-chance prompt or the end of the run. A respawn places the
 * vehicle again and clears the flag. RunStartRoutine fills the references that the steps depend
 * on.
 */
#include "run/PlayerRunController.h"

#include <algorithm>

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "run/ChaseCamera.h"
#include "run/RunEndScreen.h"
#include "run/ScreenFader.h"
#include "run/StreakBonusDisplay.h"
#include "run/StreakMeter.h"
#include "run/VehicleBody.h"
#include "run/VehicleFollower.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"
#include "world/RunDirector.h"
#include "world/SoundBoard.h"

namespace sb {

// --- power-ups ---------------------------------------------------------------------------------

void PlayerRunController::LogPowerUpType() {
    // Logged before the reset, or the number would be that of None each time.
    log().Info("{}{}", ids::PowerUpLogText, static_cast<int>(pickedPowerUpType));
    pickedPowerUpType = PowerUpType::None;
}

// The steps between levels are uneven, so the bonus is a table and not a formula.
int PlayerRunController::CoinBonusForLevel(int level) {
    switch (level) {
        case 1:
            return 25;
        case 2:
            return 50;
        case 3:
            return 100;
        case 4:
            return 125;
        case 5:
            return 150;
        default:
            return 0;  // not bought (or a level the shop never sells)
    }
}

void PlayerRunController::CollectCoinBonus() {
    if (Transform* holder = streakMeterHolder.get()) {
        if (auto* meter = holder->gameObject().GetComponent<StreakMeter>()) {
            meter->AdvanceStreakStage();
        }
    }
    // Without a director the level counts as 0 and the pickup adds no coins, though the streak has
    // still advanced.
    const RunDirector* director = runDirector.get();
    coins += CoinBonusForLevel(director ? director->coinBonusLevel : 0);
}

// Full steps below 35, 65 percent of a step from 35 to below 45, and nothing from 45 on. The limit
// is tested before the step is added, so the speed can end a little above it: with a step of 1,
// 44.9 becomes 45.55 and then stays. TakeTurn calls this, so each turn makes the run faster.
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
    // An intro run reloads its scene after a crash (the director): no prompt, no end of run, and
    // a saved second chance is not spent.
    if (const RunDirector* director = runDirector.get(); director && director->introRun) return;
    // The count is only read here; offering the prompt does not spend a second chance.
    if (PrefAccess(prefs()).GetInt(keys::SecondChanceCount) >= 1) {
        // The prompt answers by name, so the run does not depend on the prompt's class.
        if (GameObject* prompt = scene().Find(ids::SecondChanceObject)) {
            prompt->SendMessage(ids::ShowPromptMethod);
        } else {
            log().Error("{}: {} is missing; the second-chance prompt cannot be shown",
                        gameObject().path(), ids::SecondChanceObject);
        }
        return;
    }
    StartCoroutine(StartEndRun());
}

Routine PlayerRunController::StartCrashRoutine() {
    return CrashRoutine();
}
Routine PlayerRunController::StartTurnCooldown() {
    return TurnCooldownRoutine();
}

void PlayerRunController::Crash() {
    // Started on this controller, so the crash goes on even if the object that caused it is
    // removed.
    StartCoroutine(StartCrashRoutine());
}

Routine PlayerRunController::StartDash() {
    return DashRoutine();
}
Routine PlayerRunController::StartSpeedPowerUp() {
    return SpeedPowerUpRoutine();
}

void PlayerRunController::AttachMagnet() {
    const RunDirector* director = runDirector.get();
    // Level 0 gives 15 s and level 3 gives 30 s, counted from now. The new end replaces the old
    // one; time left on a running magnet is not added to it.
    const float level = static_cast<float>(director ? director->magnetLevel : 0);
    // A second magnet carrier while one is attached only extends its time; after a crash has
    // removed the magnet object (its timer still running), a carrier brings a new one.
    magnetEndTime = time().time() + 15.0f + 5.0f * level;
    if (magnetActive && magnet) return;
    // Set before the references are checked, so the magnet's time runs and ends through
    // MagnetEndStep even when no object could be made.
    magnetActive = true;
    Transform* root = vehicleRoot.get();
    const Transform* prefab = magnetPrefab.get();
    if (!root || !prefab) {
        log().Warning("{}: no vehicle root or magnet prefab; the magnet runs without its object",
                      gameObject().path());
        return;
    }
    GameObject& instance =
        scene().Instantiate(prefab->gameObject(), root->position(), root->rotation());
    Transform& t = instance.transform();
    // The local pose below is relative to the vehicle, so it has to be set after the parent.
    t.SetParent(root);
    t.setLocalPosition({0.0f, 1.2f, 0.0f});
    t.setLocalEulerAngles({0.0f, 90.0f, 0.0f});
    t.setLocalScale({1.0f, 1.0f, 1.0f});
    magnet = &t;
}

Routine PlayerRunController::UseStartBoost() {
    return BoostRoutine();
}

// TurnMemoryStep has to run before TurnStep: it drops a turn swipe that has grown too old, and in
// the other order that swipe could still turn the vehicle in the frame in which it expires.
void PlayerRunController::TurnAndFeedbackUpdate() {
    if (shortBoostOffered) IndicatorPulseStep(shortBoostIndicator.get());
    if (longBoostOffered) IndicatorPulseStep(longBoostIndicator.get());
    HighSpeedSoundStep();
    HighSpeedEffectStep();
    MilestoneStep();
    TurnMemoryStep();
    TurnStep();
    MagnetEndStep();
}

// Eases indicatorAlpha between two goals it only approaches, which is why the direction flips at
// 0.15 and 0.95 and not at 0.1 and 1. The phase advances even without a renderer. The two tests
// are separate on purpose: in the frame where the fall ends, the rise already takes its first
// step.
void PlayerRunController::IndicatorPulseStep(Transform* indicator) {
    Renderer* renderer = indicator ? indicator->gameObject().GetComponent<Renderer>() : nullptr;
    const float rate = time().deltaTime() * 4.0f;
    // Down to 0.1 and up to 1 again; both indicators share the phase.
    if (!indicatorPulseUp) {
        indicatorAlpha = Mathf::Lerp(indicatorAlpha, 0.1f, rate);
        if (renderer)
            renderer->material()->SetColor(ids::MaterialPropertyE,
                                           {0.6f, 0.6f, 0.6f, indicatorAlpha});
        if (indicatorAlpha < 0.15f) indicatorPulseUp = true;
    }
    if (indicatorPulseUp) {
        indicatorAlpha = Mathf::Lerp(indicatorAlpha, 1.0f, rate);
        if (renderer)
            renderer->material()->SetColor(ids::MaterialPropertyE,
                                           {0.6f, 0.6f, 0.6f, indicatorAlpha});
        if (indicatorAlpha > 0.95f) indicatorPulseUp = false;
    }
}

void PlayerRunController::MagnetEndStep() {
    // Clears the flag also when a crash has already removed the object; DestroyMagnet then finds
    // an empty handle and does nothing.
    if (!magnetActive || !(magnetEndTime < time().time())) return;
    magnetActive = false;
    DestroyMagnet();
}

// Switches the sound on above 50 and off below it, and at exactly 50 keeps the current state.
// highSpeedSoundOn mirrors the source's enabled state, so Play is called once per switch and not
// every frame. During a crash the step is skipped and the state is left as it was.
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
    // The value is 0 up to speed 56, 0.3 at 68.5 and 0.6 from 81 on. Unlike the sound, this step
    // has no check for a crash, so the effect fades as the crash slows the vehicle and goes off
    // below 50.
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
        // The value is written before the routine starts, so the display has the milestone that
        // was just passed and not the next one.
        display->milestoneValue = nextMilestone;
        StartCoroutine(display->ShowDistanceMilestone());
    }
    // 750 is followed by 1000, and 1000 by 1500. The milestone moves on even without a display,
    // and by one per frame, so a distance that jumps past two of them reports the second in the
    // next frame.
    nextMilestone += nextMilestone < 900 ? 250 : 500;
}

// Lets a turn swiped shortly before the turn piece still count there, for at most
// kTurnSwipeWindow. The time is taken when the swipe is first seen; a second turn swipe made while
// the first is kept does not renew it. Once TakeTurn has used the command, it reads None here and
// the memory is cleared.
void PlayerRunController::TurnMemoryStep() {
    const float now = time().time();
    if (!turnSwipeKept &&
        (moveCommand == MoveCommand::LeftTurn || moveCommand == MoveCommand::RightTurn)) {
        turnSwipeKept = true;
        turnSwipeTime = now;
    } else if (turnSwipeKept) {
        if (moveCommand == MoveCommand::None || moveCommand == MoveCommand::Jump ||
            moveCommand == MoveCommand::Duck)
            turnSwipeKept = false;
        if (turnSwipeTime + kTurnSwipeWindow < now) {
            turnSwipeKept = false;
            // Only a turn command that is still waiting is dropped; a newer jump or duck stays.
            if (moveCommand == MoveCommand::LeftTurn || moveCommand == MoveCommand::RightTurn)
                moveCommand = MoveCommand::None;
        }
    }
}

void PlayerRunController::TurnStep() {
    if (crashed) return;
    VehicleBody* body = vehicleBody.get();
    if (!body) return;
    // At most one turn per frame: every check needs turnReady, which a turn clears at once.
    if (!autoPilot) {
        // The turn sound belongs to the player's own turns; the autopilot calls TakeTurn directly
        // and stays silent.
        auto manual = [&](bool left) {
            if (SoundBoard* board = body->soundBoard.get()) board->PlayTurn();
            TakeTurn(left);
        };
        if (turnReady && body->onJunctionPiece) {
            if (moveCommand == MoveCommand::LeftTurn) manual(true);
            if (turnReady && moveCommand == MoveCommand::RightTurn) manual(false);
        }
        if (turnReady && body->onLeftTurnPiece && moveCommand == MoveCommand::LeftTurn)
            manual(true);
        if (turnReady && body->onRightTurnPiece && moveCommand == MoveCommand::RightTurn)
            manual(false);
    } else {
        // Junctions under the autopilot: draws 6 to 9 of 0..9 turn left, 0 to 5 right.
        if (turnReady && body->onJunctionPiece) TakeTurn(random().Range(0, 10) > 5);
        if (turnReady && body->onLeftTurnPiece) TakeTurn(true);
        if (turnReady && body->onRightTurnPiece) TakeTurn(false);
    }
}

// Starts a turn but rotates nothing itself: it stores the two yaws and the time, and TurnEaseStep
// turns the run transform over the next frames. The command is cleared first so that one swipe
// cannot turn twice.
void PlayerRunController::TakeTurn(bool left) {
    moveCommand = MoveCommand::None;
    StartCoroutine(StartTurnCooldown());
    const Transform* run = runTransform.get();
    yawBeforeTurn = run ? static_cast<int>(run->eulerAngles().y) : 0;
    // A yaw of 90 becomes 0 for a left turn and 180 for a right one. From 0 a left turn gives -90,
    // which is fine because the easing works on angles and takes the short way round.
    yawAfterTurn = yawBeforeTurn + (left ? -90 : 90);
    turnTime = time().time();
    SpeedStepUp();
}

// An acceleration of 0.1 gives -0.6, and from 0.3 in either direction the target stays at the
// limit of 1.8. The sign is turned because positive offsets lie on the left, as the dash targets
// show.
float PlayerRunController::TiltTarget(float accelerationX) {
    return Mathf::Clamp(-accelerationX * 6.0f, -1.8f, 1.8f);
}

// Picks one target offset and moves the vehicle root's local z a step toward it. Later choices
// override earlier ones: tilt first, then the edge push, then a dash. The offset lives on the root
// and not on the run transform, so steering does not disturb the forward path or the centring
// after a turn.
void PlayerRunController::LateralControl() {
    // The step is per frame: while the run is paused (or an interstitial holds the clock) it would
    // still steer, and could push the vehicle off an edge before the resume.
    if (crashed || time().timeScale() < kPausedTimeScale) return;
    Transform* root = vehicleRoot.get();
    if (!root) return;
    const VehicleBody* body = vehicleBody.get();
    Vector3 local = root->localPosition();
    float current = local.z;
    float target = 0.0f;
    if (dashDirection == DashDirection::Tilt) target = TiltTarget(input().acceleration().x);
    // Edge push: off the road's edge once the vehicle is past the lane on an edge surface.
    if (onEdgeSurface && std::abs(current) > 1.79f && !(body && body->airborne)) {
        // The target of 4.1 is far beyond the 1.79 at which the push begins, so the vehicle keeps
        // moving outward on the side it is already on.
        if (current > 0.0f) {
            dashDirection = DashDirection::EdgePush;
            target = 4.1f;
        } else if (current < 0.0f) {
            dashDirection = DashDirection::EdgePush;
            target = -4.1f;
        }
    }
    // A dash holds its side until the dash attack ends it; a turn piece cancels it (this frame
    // still steps toward the dash target).
    if (dashDirection == DashDirection::Left || dashDirection == DashDirection::Right) {
        target = dashDirection == DashDirection::Left ? 2.1f : -2.1f;
        if (body && body->onTurnPiece) dashDirection = DashDirection::Tilt;
    }
    // The step is per frame, not per second: the curve sets how fast the gap closes.
    const float gap = current - target;
    // The curve gets the size of the gap and the sign is applied below: at 1.0 with a target of
    // -0.5 the gap is 1.5 and the offset falls by the curve's value at 1.5. The curve should give
    // 0 at 0 and no more than the gap elsewhere, or the vehicle jitters around its target.
    const float step = lateralCurve.Evaluate(std::abs(gap));
    current += gap < 0.0f ? step : -step;
    local.z = current;
    root->setLocalPosition(local);
}

namespace {

// One row of the respawn placement by the name of the road piece touched last.
struct RespawnPlacement {
    std::string_view nameA;
    std::string_view nameB;       // a second name for the same row, or empty
    std::string_view pointChild;  // empty: the piece itself is the point
    // kWorld sets the vehicle root's world height, kLocal its height relative to the player
    // object, and kAbovePiece adds to the world height of the touched piece.
    enum Height { kWorld, kLocal, kAbovePiece } heightKind;
    float height;
    bool centre;     // the vehicle root's lateral offset goes to 0
    float distance;  // along the player object's driving direction (+x in its own space)
};

// Rows with a point child start 16 units behind that point; rows without one start 5 to 25 units
// ahead of the piece itself. The first row whose name matches is taken, so a name should stand in
// one row only.
constexpr RespawnPlacement kPlacements[] = {
    {ids::RespawnPieceName01,
     {},
     ids::RespawnPointChildA,
     RespawnPlacement::kWorld,
     2.0f,
     false,
     -16.0f},
    {ids::RespawnPieceName02,
     {},
     ids::RespawnPointChildB,
     RespawnPlacement::kWorld,
     2.0f,
     false,
     -16.0f},
    {ids::RespawnPieceName03,
     {},
     ids::RespawnPointChildC,
     RespawnPlacement::kWorld,
     2.0f,
     false,
     -16.0f},
    {ids::RespawnPieceName04,
     {},
     ids::RespawnPointChildC,
     RespawnPlacement::kWorld,
     2.0f,
     false,
     -16.0f},
    {ids::RespawnPieceName05, ids::RespawnPieceName06, ids::RespawnPointChildD,
     RespawnPlacement::kWorld, 2.0f, false, -16.0f},
    {ids::RespawnPieceName07,
     {},
     ids::RespawnPointChildD,
     RespawnPlacement::kWorld,
     2.0f,
     true,
     -16.0f},
    {ids::RespawnPieceName08, {}, {}, RespawnPlacement::kLocal, -1.0f, false, 8.0f},
    {ids::RespawnPieceName09, {}, {}, RespawnPlacement::kLocal, -1.0f, false, 10.0f},
    {ids::RespawnPieceName10, {}, {}, RespawnPlacement::kWorld, 1.35f, true, 15.0f},
    {ids::RespawnPieceName11, {}, {}, RespawnPlacement::kWorld, 1.35f, true, 5.0f},
    {ids::RespawnPieceName12, {}, {}, RespawnPlacement::kWorld, 2.15f, true, 25.0f},
    {ids::RespawnPieceName13, {}, {}, RespawnPlacement::kWorld, 2.15f, true, 8.0f},
    {ids::RespawnPieceName14,
     {},
     ids::RespawnPointChildE,
     RespawnPlacement::kWorld,
     2.15f,
     true,
     -16.0f},
    {ids::RespawnPieceName15,
     {},
     ids::RespawnPointChildF,
     RespawnPlacement::kWorld,
     2.15f,
     true,
     -16.0f},
    {ids::RespawnPieceName16,
     ids::RoadPieceNameB,
     {},
     RespawnPlacement::kAbovePiece,
     1.5f,
     true,
     5.0f},
};
// Any other name, and no usable last contact.
constexpr RespawnPlacement kDefaultPlacement{{},   {},   {},  RespawnPlacement::kWorld,
                                             4.0f, true, 5.0f};

const RespawnPlacement& PlacementFor(const Transform* contact) {
    if (!contact) return kDefaultPlacement;
    const std::string& name = contact->gameObject().name;
    for (const RespawnPlacement& row : kPlacements) {
        // The test for an empty second name keeps an object without a name from matching the rows
        // that have none.
        if (name == row.nameA || (!row.nameB.empty() && name == row.nameB)) return row;
    }
    return kDefaultPlacement;
}

}  // namespace

// Puts the player on the road again in a fixed order: x and z from the point, then the height,
// then the lateral offset, and last the shift along the driving direction. The shift is relative
// to where the player stands, so it must follow the move to the point. For RespawnPieceName12 this
// means the piece's own x and z, world height 2.15, offset 0 and 25 units ahead.
void PlayerRunController::PlaceForRespawn(Transform* contact) {
    Transform* root = vehicleRoot.get();
    Transform* self = runTransform.get();
    if (!root || !self) return;
    const RespawnPlacement& row = PlacementFor(contact);
    // No usable contact: the player keeps its x and z.
    Transform* point = contact;
    if (contact && !row.pointChild.empty()) {
        respawnPoint = contact->Find(row.pointChild);
        // A piece without its named child is its own point.
        if (respawnPoint) point = respawnPoint.get();
    }
    if (point) {
        const Vector3 at = point->position();
        Vector3 pose = self->position();
        pose.x = at.x;
        self->setPosition(pose);
        pose.z = at.z;
        self->setPosition(pose);
    }
    switch (row.heightKind) {
        case RespawnPlacement::kWorld: {
            Vector3 pose = root->position();
            pose.y = row.height;
            root->setPosition(pose);
            break;
        }
        case RespawnPlacement::kLocal: {
            Vector3 local = root->localPosition();
            local.y = row.height;
            root->setLocalPosition(local);
            break;
        }
        case RespawnPlacement::kAbovePiece: {
            Vector3 pose = root->position();
            // Reads the height of the piece and not of the point.
            pose.y = (contact ? contact->position().y : 0.0f) + row.height;
            root->setPosition(pose);
            break;
        }
    }
    if (row.centre) {
        Vector3 local = root->localPosition();
        local.z = 0.0f;
        root->setLocalPosition(local);
    }
    // Translate works in the player's own space, so the shift follows the current heading
    // whichever way the road runs.
    self->Translate(Vector3(1.0f, 0.0f, 0.0f) * row.distance);
    if (row.nameA == ids::RespawnPieceName09) log().Info("{}", root->position().y);
}

// Brings a crashed vehicle back in three phases. First it is placed on the road and held still,
// without collider or gravity, for 0.8 s of game time; then it is released and steered through
// turns by the autopilot for 4.5 s; then control goes back to the player. Everything before the
// first wait happens in one go, so no frame shows a half-placed vehicle.
Routine PlayerRunController::RespawnRoutine() {
    // Runs on the prompt's behaviour: this controller is re-checked after each wait.
    Handle<PlayerRunController> self(this);
    Transform* root = vehicleRoot.get();
    VehicleBody* body = vehicleBody.get();
    if (Transform* holder = streakDisplayHolder.get()) {
        if (auto* display = holder->gameObject().GetComponent<StreakBonusDisplay>()) {
            // Reset before the display routine starts, so that it shows the streak from its
            // beginning.
            display->stage = 0;
            StartCoroutine(display->ShowStreakStage());
        }
    }
    // Ends the crash movement; otherwise CrashMotionStep would go on overwriting the speed set
    // below and turning the vehicle toward its crash yaw.
    crashMotion = CrashMotion::None;
    ChaseCamera* camera = chaseCamera.get();
    if (auto* board = camera ? camera->gameObject().GetComponent<SoundBoard>() : nullptr) {
        board->PlayRevive();
    }
    if (root) {
        // Undoes the skid: CrashMotionStep has turned the root away from the driving direction.
        Vector3 euler = root->localEulerAngles();
        euler.y = 90.0f;
        root->setLocalEulerAngles(euler);
    }
    ++revives;
    if (root) {
        // Without collider and gravity the vehicle keeps the height that PlaceForRespawn gives it;
        // the old velocity is cleared so that it does not drift on from the fall or impact.
        if (auto* collider = root->gameObject().GetComponent<Collider>())
            collider->setEnabled(false);
        if (auto* rigidbody = root->gameObject().GetComponent<Rigidbody>()) {
            rigidbody->setUseGravity(false);
            rigidbody->setVelocity(Vector3(0.0f, 0.0f, 0.0f));
        }
    }
    if (SoundBoard* board = body ? body->soundBoard.get() : nullptr) board->PlayRespawnDrop();
    // The shot slows the clock after 0.75 s, so the last 0.05 s of the 0.8 s hold below takes
    // about 0.36 s of real time.
    if (camera) StartCoroutine(camera->StartSlowMotionShot());
    Transform* contact = body ? body->lastContact.get() : nullptr;
    const std::string contactName = contact ? contact->gameObject().name : std::string();
    log().Info("{}", contactName);
    speed = 28.0f;
    // At game time 12.7 the end is 17.7, cut to 17, so the shield's end lies 4.3 s ahead and not
    // 5.
    if (body) {
        // Whole seconds; replaces any end time set earlier, a longer one included.
        body->shieldEndTime = static_cast<int>(time().time() + 5.0f);
        body->ShowShield();
    }
    dashDirection = DashDirection::Tilt;
    PlaceForRespawn(contact);
    if (root) {
        log().Info("{}{}{}{}{}{}", ids::RespawnLogTextA, contactName, ids::RespawnLogTextB,
                   contact ? contact->position().y : 0.0f, ids::RespawnLogTextC,
                   root->position().y);
        // Has to come after the placement: the fall counts as over only if the new height is above
        // the fall limit.
        if (fellOff && root->position().y > VehicleBody::kFallHeight) fellOff = false;
        if (Transform* prefab = respawnPrefab.get()) {
            GameObject& copy =
                scene().Instantiate(prefab->gameObject(), root->position(), transform().rotation());
            copy.transform().SetParent(root);
        }
    }
    Transform* model = body ? body->model.get() : nullptr;
    if (auto* animation = model ? model->gameObject().GetComponent<Animation>() : nullptr) {
        animation->CrossFade(ids::PreviewCrossFadeClip, 0.1f);
        if (AnimationState* state = animation->State(ids::PreviewCrossFadeClip)) {
            state->setSpeed(0.0f);
        }
    }
    // Keeps the vehicle standing during the hold: with the flag set there is no forward motion,
    // steering or turning, and a new crash returns at once.
    crashed = true;
    co_await WaitForSeconds(0.8f);
    if (!self) co_return;
    // The release: a spent second chance never leaves the vehicle held.
    if (Transform* held = vehicleRoot.get()) {
        if (auto* collider = held->gameObject().GetComponent<Collider>())
            collider->setEnabled(true);
        if (auto* rigidbody = held->gameObject().GetComponent<Rigidbody>()) {
            rigidbody->setUseGravity(true);
        }
    }
    crashed = false;
    // For the next 4.5 s TurnStep takes the turns itself, so the player cannot miss one straight
    // after the release.
    autoPilot = true;
    RestoreVehicleSound();
    if (VehicleBody* driven = vehicleBody.get()) driven->UpdateEngineSound();
    co_await WaitForSeconds(4.5f);
    if (!self) co_return;
    autoPilot = false;
}

// Reverses SilenceVehicle after a respawn, but only with the sound setting on. The high-speed
// source is just unmuted, because whether it is enabled belongs to HighSpeedSoundStep.
void PlayerRunController::RestoreVehicleSound() {
    if (PrefAccess(prefs()).GetInt(keys::SoundEnabled) != 1) return;
    if (VehicleBody* body = vehicleBody.get()) {
        const Transform* holders[] = {body->engineSoundA.get(), body->engineSoundB.get()};
        for (int i = 0; i < 2; ++i) {
            if (auto* source =
                    holders[i] ? holders[i]->gameObject().GetComponent<AudioSource>() : nullptr) {
                source->setEnabled(true);
                source->setMute(i == 1);  // B is the ducking loop: enabled but muted
            }
        }
    }
    if (Transform* holder = highSpeedSound.get()) {
        if (auto* source = holder->gameObject().GetComponent<AudioSource>()) source->setMute(false);
    }
}

// Ends the run in steps on the game clock: the screen flash comes after 0.5 s and the results
// after 0.8 s. `crashed` is set before the first wait, so the vehicle cannot drive on or crash
// again meanwhile. A missing fader or results screen just leaves its step out.
Routine PlayerRunController::EndRunRoutine() {
    DestroyMagnet();
    SilenceVehicle();
    crashed = true;
    co_await WaitForSeconds(0.5f);
    if (GameObject* fader = scene().Find(ids::RunFaderObject)) {
        if (auto* screenFader = fader->GetComponent<ScreenFader>()) screenFader->FlashScreen();
    }
    co_await WaitForSeconds(0.3f);
    // The results screen instance is named like its host: take the one that carries the screen.
    if (auto* screen = RunEndScreen::Find(scene())) {
        StartCoroutine(screen->ShowRunResults());
    }
}

Routine PlayerRunController::CrashRoutine() {
    // Drops a repeated contact: one crash can touch several triggers, and without this each would
    // lead to its own prompt or end of run.
    if (crashed) co_return;
    if (invulnerable) {
        // A shielded vehicle only crashes by falling off the road.
        if (!fellOff) co_return;
        DestroyMagnet();
        SilenceVehicle();
        // Set before the wait, so that the check at the top already holds for contacts in the next
        // half second.
        crashed = true;
        crashTime = time().time();
        crashSpeed = speed;
        trace().Event("crash", {{"crashKind", static_cast<int>(crashKind)}, {"fall", true}});
        co_await WaitForSeconds(0.5f);
        AfterCrash();
        co_return;
    }
    DestroyMagnet();  // magnetActive stays set: the magnet's timer still runs out as usual
    if (Transform* root = vehicleRoot.get()) {
        if (auto* rigidbody = root->gameObject().GetComponent<Rigidbody>()) {
            Vector3 spin = rigidbody->angularVelocity();
            if (spin.y > 0.0f) {
                spin.y = 0.0f;
                rigidbody->setAngularVelocity(spin);
            }
        }
    }
    SilenceVehicle();
    crashed = true;
    crashTime = time().time();
    // Kept apart from `speed`, which CrashMotionStep overwrites each frame while it eases down
    // from this value.
    crashSpeed = speed;
    const float rootYaw = vehicleRoot ? vehicleRoot->eulerAngles().y : 0.0f;
    // At a yaw of 90 the vehicle skids to a heading between 70 and 110.
    crashYaw = rootYaw + random().Range(-20.0f, 20.0f);
    trace().Event("crash", {{"crashKind", static_cast<int>(crashKind)}});
    // Comes after the time, speed and yaw are stored, because it sets the motion that makes
    // CrashMotionStep read them.
    PlayCrashKind();
    // Longer than the slowest crash motion, 1.25 s, so the vehicle is at rest before the prompt or
    // the end of the run.
    co_await WaitForSeconds(1.5f);
    // Back on whatever the kind (only kind 5 switched it off).
    if (Transform* root = vehicleRoot.get()) {
        if (auto* collider = root->gameObject().GetComponent<Collider>())
            collider->setEnabled(true);
    }
    AfterCrash();
}

// Turns the crash kind into a motion, an animation clip and its speed through a table with one row
// per kind. Rows must stay in the order of the enum, starting at kind 1: kind 4 reads row 3, which
// rolls the vehicle back and plays CrashClipA at 0.3.
void PlayerRunController::PlayCrashKind() {
    struct KindLook {
        CrashMotion motion;
        std::string_view clip;  // empty: no clip
        float clipSpeed;
    };
    static constexpr KindLook kLooks[] = {
        {CrashMotion::SlowDown, ids::CrashClipA, 0.3f},        // LowObstacle
        {CrashMotion::SlowDown, ids::CrashClipB, 0.3f},        // Barrier
        {CrashMotion::SlowDownSlower, ids::CrashClipC, 0.4f},  // HeavyObstacle
        {CrashMotion::RollBack, ids::CrashClipA, 0.3f},        // AirborneOverhead
        {CrashMotion::SlowDown, {}, 0.0f},                     // Knockdown
    };
    const int kind = static_cast<int>(crashKind);
    if (kind < 1 || kind > 5) return;  // no kind yet: the vehicle just stops
    const KindLook& look = kLooks[kind - 1];
    crashMotion = look.motion;
    VehicleBody* body = vehicleBody.get();
    // A knockdown has no clip and no crash sound here; the camera drifts away instead. The
    // collider stays off until CrashRoutine switches it on again after its wait.
    if (crashKind == CrashKind::Knockdown) {
        if (ChaseCamera* camera = chaseCamera.get()) camera->StartDrift();
        if (Transform* root = vehicleRoot.get()) {
            if (auto* collider = root->gameObject().GetComponent<Collider>()) {
                collider->setEnabled(false);
            }
        }
    } else if (body) {
        if (SoundBoard* board = body->soundBoard.get()) board->PlayCrash();
        Transform* model = body->model.get();
        if (auto* animation = model ? model->gameObject().GetComponent<Animation>() : nullptr) {
            animation->CrossFade(look.clip, 0.05f);
            if (AnimationState* state = animation->State(look.clip)) {
                state->setSpeed(look.clipSpeed);
            }
        }
    }
    // The follower shake runs here, on the run controller, like the crash itself.
    if (GameObject* follower = scene().Find(ids::FollowerObject)) {
        if (auto* shake = follower->GetComponent<VehicleFollower>()) {
            StartCoroutine(shake->StartFollowerRoutine());
        }
    }
}

// Removes the object only. The flag and the end time are left to the caller, so after a crash the
// timer keeps running and AttachMagnet can bring a new object.
void PlayerRunController::DestroyMagnet() {
    if (Transform* instance = magnet.get()) scene().Destroy(&instance->gameObject());
}

// The engine sources are muted and disabled, but the high-speed source is only muted:
// HighSpeedSoundStep tracks its enabled state in highSpeedSoundOn, and disabling it here would put
// the two out of step.
void PlayerRunController::SilenceVehicle() {
    if (VehicleBody* body = vehicleBody.get()) {
        for (Transform* holder : {body->engineSoundA.get(), body->engineSoundB.get()}) {
            if (auto* source =
                    holder ? holder->gameObject().GetComponent<AudioSource>() : nullptr) {
                source->setMute(true);
                source->setEnabled(false);
            }
        }
    }
    if (Transform* holder = highSpeedSound.get()) {
        if (auto* source = holder->gameObject().GetComponent<AudioSource>()) source->setMute(true);
    }
}

Routine PlayerRunController::TurnCooldownRoutine() {
    // Happens before the first wait, which is what limits TurnStep to one turn. A cooldown starts
    // only from a turn, and a turn needs turnReady, so two of them do not overlap.
    turnReady = false;
    co_await WaitForSeconds(kTurnCooldown);
    turnReady = true;
}

// Waits a quarter second while LateralControl moves the vehicle toward the dash side, then decides
// what the dash becomes. The direction is read again after the wait because a turn piece or an
// edge may have changed it.
Routine PlayerRunController::DashRoutine() {
    co_await WaitForSeconds(0.25f);
    // Cancelled on a turn piece or turned into an edge push: nothing more.
    if (dashDirection != DashDirection::Left && dashDirection != DashDirection::Right) co_return;
    VehicleBody* body = vehicleBody.get();
    if (!body) co_return;
    // With the last cooldown ended this dash becomes an attack. Otherwise it counts as a crash,
    // and the kind must be set before Crash, since PlayCrashKind reads it. A shielded vehicle that
    // has not fallen ignores that crash.
    if (body->dashCooldownEnd < time().time()) {
        StartCoroutine(body->StartDashAttack());
    } else {
        // A second dash within the cooldown of the last dash attack.
        crashKind = CrashKind::HeavyObstacle;
        Crash();
    }
}

Routine PlayerRunController::SpeedPowerUpRoutine() {
    // The per-frame part (ease to 75 and back, the end) is SpeedPowerUpStep.
    pickupsThisPowerUp = 0;
    if (PrefAccess(prefs()).GetInt(keys::SoundEnabled) == 1) highSpeedSoundAllowed = true;
    RunDirector* director = runDirector.get();
    if (director) director->powerUpActive = true;
    // A power-up taken while one runs keeps what the first one saved, so the speed and the
    // pickup interval come back to their values from before the first.
    if (speedPowerUpActive != 1) {
        // From 56 on the speed is not saved, and savedSpeed keeps its earlier value as the one to
        // return to.
        if (speed < 56.0f) savedSpeed = speed;
        if (director) {
            savedPickupInterval = director->pickupInterval;
            // Inside the check for a running power-up, so two in a row shorten the interval once
            // and not twice.
            director->pickupInterval -= 0.15f;
        }
    }
    const float level = static_cast<float>(director ? director->speedPowerUpLevel : 0);
    // Level 0 lasts 5 s and level 3 lasts 17 s from now. A later power-up replaces the end time;
    // the two are not added.
    const float end = time().time() + 5.0f + 4.0f * level;
    if (VehicleBody* body = vehicleBody.get()) {
        body->shieldEndTime = static_cast<int>(end);
        body->ShowShield();
    }
    powerUpEndTime = end;
    invulnerable = true;
    autoPilot = true;
    // From here on SpeedPowerUpStep acts each frame, so the end time and the saved values have to
    // be in place before it.
    speedPowerUpActive = 1;
    co_await WaitForSeconds(1.0f);
    if (VehicleBody* body = vehicleBody.get()) body->UpdateEngineSound();
}

Routine PlayerRunController::BoostRoutine() {
    // The offer routine shows one kind at most, so normally one of these lines runs. SpendBoost
    // clears the flag before it waits, and a second tap then finds nothing to spend.
    if (shortBoostOffered) co_await SpendBoost(false);
    if (longBoostOffered) co_await SpendBoost(true);
}

// Uses up one boost, hides its offer and starts the ordinary speed power-up with a longer time.
// The count cannot fall below 0 by this path, because a boost is offered only when at least one is
// stored.
Routine PlayerRunController::SpendBoost(bool longBoost) {
    PrefAccess store(prefs());
    const PrefKey& key = longBoost ? keys::LongBoostCount : keys::ShortBoostCount;
    // Written to the store only: the next explicit save keeps it.
    store.SetInt(key, store.GetInt(key) - 1);
    SetIndicatorShown(longBoost ? longBoostIndicator.get() : shortBoostIndicator.get(), false);
    (longBoost ? longBoostOffered : shortBoostOffered) = false;
    boostOfferActive = false;
    StartCoroutine(StartSpeedPowerUp());
    // The power-up has set an end time from its level, at least 5 s ahead. Writing the boost's own
    // end after the wait makes it the one that counts, while the power-up is still running.
    co_await WaitForSeconds(1.0f);
    // 17 s (short) or 30 s (long) from the tap in all.
    const float end = time().time() + (longBoost ? 29.0f : 16.0f);
    powerUpEndTime = end;
    if (VehicleBody* body = vehicleBody.get()) body->shieldEndTime = static_cast<int>(end);
}

void PlayerRunController::SetIndicatorShown(Transform* indicator, bool shown) {
    if (!indicator) return;
    if (auto* renderer = indicator->gameObject().GetComponent<Renderer>()) {
        renderer->setEnabled(shown);
    }
}

Routine PlayerRunController::BoostOfferRoutine() {
    PrefAccess store(prefs());
    // At most one kind per run, the long one first.
    bool longBoost = false;
    // With 0 long and 2 short boosts the short one is offered; with 1 long and 2 short, the long
    // one.
    if (store.GetInt(keys::LongBoostCount) >= 1) {
        longBoost = true;
    } else if (store.GetInt(keys::ShortBoostCount) < 1) {
        co_return;
    }
    Transform* indicator = longBoost ? longBoostIndicator.get() : shortBoostIndicator.get();
    boostOfferActive = true;
    (longBoost ? longBoostOffered : shortBoostOffered) = true;
    SetIndicatorShown(indicator, true);
    co_await WaitForSeconds(6.0f);
    // Looked up again, since the indicator may be gone after 6 s. If the boost was spent
    // meanwhile, SpendBoost has already hidden it and cleared the flags, and doing so again
    // changes nothing.
    SetIndicatorShown(longBoost ? longBoostIndicator.get() : shortBoostIndicator.get(), false);
    (longBoost ? longBoostOffered : shortBoostOffered) = false;
    boostOfferActive = false;
}

// --- run start ----------------------------------------------------------------------------------

RunPlayer::Counters PlayerRunController::ReadCounters() const {
    // The values are matched to the fields of Counters by position, so a change of order there
    // must be repeated here.
    return {speed, distance,      coins,   coinPickups,        powerUpPickups, bestPickupsInPowerUp,
            jumps, shieldPickups, revives, pickupsWhileCrashed};
}

void PlayerRunController::HoldIntroForm(float heldDistance, float heldSpeed) {
    // These values hold only until the next frame's movement, which adds to the distance again
    // while the vehicle drives.
    distance = heldDistance;
    speed = heldSpeed;
}

void PlayerRunController::RunStart() {
    StartCoroutine(RunStartRoutine());
}

Routine PlayerRunController::RunStartRoutine() {
    // The objects named here are part of every run scene; a missing one leaves its reference
    // empty and the steps that use it out.
    runTransform = &transform();
    // The body is looked up on the child, so without that child both references are empty and
    // turns, sounds and crash clips are left out.
    vehicleRoot = transform().Find(ids::PlayerChildName);
    vehicleBody = vehicleRoot ? vehicleRoot->GetComponent<VehicleBody>() : nullptr;
    if (GameObject* director = scene().Find(ids::DirectorObject)) {
        runDirector = director->GetComponent<RunDirector>();
    }
    if (GameObject* camera = scene().Find(ids::MainCameraObject)) {
        chaseCamera = camera->GetComponent<ChaseCamera>();
    }
    co_await BoostOfferRoutine();
}

// --- per-frame motion ------------------------------------------------------------------------

void PlayerRunController::RunMovementUpdate() {
    if (RunDirector* director = runDirector.get()) director->coinDisplay = coins;
    // None lies outside 1 to 3 and is skipped, so a crash without a motion simply stops the
    // vehicle.
    if (const int motion = static_cast<int>(crashMotion); motion >= 1 && motion <= 3)
        CrashMotionStep();
    // Forward motion uses the smoothed frame time, the distance the plain one.
    if (!crashed) {
        // At speed 28 the player moves 28 units per second and the distance counts 14. During a
        // crash this is skipped, and CrashMotionStep moves the vehicle instead.
        if (Transform* run = runTransform.get()) {
            run->Translate(Vector3::right() * (speed * time().smoothDeltaTime()));
        }
        distance += speed * time().deltaTime() * 0.5f;
    }
    TurnEaseStep();
    SpeedPowerUpStep();
    LateralControl();
}

// Moves the vehicle while it crashes. The speed is worked out anew from the crash time and
// crashSpeed, not from the last frame, so it falls in a straight line: 30 is 15 after half a
// second of SlowDown and 0 after one.
void PlayerRunController::CrashMotionStep() {
    const float t = time().time() - crashTime;
    const float dt = time().deltaTime();
    switch (crashMotion) {
        case CrashMotion::SlowDown:  // stops after 1 s
            speed = Mathf::Lerp(crashSpeed, 0.0f, t);
            break;
        case CrashMotion::SlowDownSlower:  // stops after 1.25 s
            speed = Mathf::Lerp(crashSpeed, 0.0f, t * 0.8f);
            break;
        default:  // RollBack: from 10 units per second back to rest in 1.25 s
            // Rolls back about 6.25 units in all, which also takes about 3.1 off the distance.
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

// Rotates the player between the two yaws stored by TakeTurn and pulls it to the middle of the new
// road. Each frame computes the yaw from the stored start and not from the current one, so uneven
// frame times add no error. Outside the window nothing is written, and other code may set the yaw.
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
    // The share reaches 1 after a seventh of a second, and from then on the player is exactly on
    // the centre line. The vehicle's sideways offset is kept, because it belongs to the root below
    // this transform.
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
    // Closes a share of the gap each frame, so the speed never quite arrives; the exact saved
    // speed is set at the end.
    speed = Mathf::Lerp(speed, target, dt * 3.0f);
    if (!(now > powerUpEndTime)) return;
    speed = savedSpeed;
    if (VehicleBody* body = vehicleBody.get()) body->UpdateEngineSound();
    autoPilot = false;
    if (RunDirector* director = runDirector.get()) {
        // Puts the saved interval back as it was, which undoes the shortening without any rounding
        // error.
        director->pickupInterval = savedPickupInterval;
        director->powerUpActive = false;
    }
    // Compared before the count is cleared, so the best power-up of the run is kept.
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
    // Both methods run each frame and meet in turnTime and the two stored yaws:
    // TurnAndFeedbackUpdate starts a turn and RunMovementUpdate carries it out.
    t.Update(&P::RunMovementUpdate);
    t.Update(&P::TurnAndFeedbackUpdate);
}

}  // namespace sb
