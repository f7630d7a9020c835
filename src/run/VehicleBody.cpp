/*
 * Links the vehicle to its parent's run controller, loads the selected model and then reacts to
 * three kinds of message. Physics contacts become pickups, crash kinds and road-piece flags; the
 * repeating Tick consumes move commands and watches for falls; the per-frame update handles the
 * shield look and the overhead shade. They meet in shared fields: Jump sets airborne and
 * bounceTime, HandleLanding clears airborne, and the next Tick then performs a queued jump or
 * duck. Crashes go through the controller's own crash routine, started on this component.
 */
#include "run/VehicleBody.h"

#include <cmath>
#include <optional>
#include <string_view>
#include <unordered_map>

#include "platform/animation/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Content.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderLibrary.h"
#include "progression/AnchorAttachment.h"
#include "progression/ScoreAndAchievements.h"
#include "run/PlayerRunController.h"
#include "run/StreakBonusDisplay.h"
#include "run/StreakMeter.h"
#include "run/VehicleDecoration.h"
#include "run/VehicleFollower.h"
#include "shared/DecorationPoseTables.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/VehicleTable.h"
#include "world/PowerUpCarrier.h"
#include "world/RunDirector.h"
#include "world/SoundBoard.h"

namespace sb {

namespace {

// Resolves a holder when it is used, so an empty holder and an object without the component both
// come back as null and callers need only one test.
template <class T>
T* On(const Handle<Transform>& holder) {
    Transform* t = holder.get();
    return t ? t->gameObject().GetComponent<T>() : nullptr;
}

Animation* AnimationOf(const Handle<Transform>& model) {
    return On<Animation>(model);
}

void CrossFadeAt(Animation* animation, std::string_view clip, float fadeLength, float speed) {
    if (!animation) return;
    animation->CrossFade(clip, fadeLength);
    if (AnimationState* state = animation->State(clip)) state->setSpeed(speed);
}

}  // namespace

// --- small helpers -----------------------------------------------------------------------------

float VehicleBody::Speed() const {
    PlayerRunController* run = player.get();
    return run ? run->speed : 0.0f;
}

bool VehicleBody::Crashed() const {
    PlayerRunController* run = player.get();
    return run && run->crashed;
}

Rigidbody* VehicleBody::Body() const {
    return gameObject().GetComponent<Rigidbody>();
}

// Null while no model body is linked, which turns the shader and look changes into no-ops instead
// of failures.
Material* VehicleBody::ModelMaterial() const {
    Renderer* renderer = On<Renderer>(modelBody);
    return renderer ? renderer->material().get() : nullptr;
}

StreakMeter* VehicleBody::Meter() const {
    return On<StreakMeter>(streakMeterHolder);
}

void VehicleBody::SetShader(const std::string& name) {
    Material* material = ModelMaterial();
    if (!material) return;
    // An unknown shader name leaves the material with the shader it already has.
    if (auto shader = shaders().Find(name)) material->SetShader(std::move(shader));
}

void VehicleBody::SetEngineMutes(bool muteA, bool muteB) {
    if (AudioSource* a = On<AudioSource>(engineSoundA)) a->setMute(muteA);
    if (AudioSource* b = On<AudioSource>(engineSoundB)) b->setMute(muteB);
}

void VehicleBody::CrashWithKind(CrashKind kind) {
    PlayerRunController* run = player.get();
    if (!run) return;
    // The kind is stored before the routine starts, so the routine finds this contact's kind from
    // its first step. Without a player nothing is stored or started.
    run->crashKind = kind;
    StartCoroutine(run->StartCrashRoutine());
}

float VehicleBody::EnginePitchFor(float speed) {
    // The pitch rises from 1.0 at speed 27 to 1.2 at speed 47; at speed 37 the fraction is 10 *
    // 0.05 = 0.5, which gives 1.1. DriveClipSpeedFor uses the same speed span, so sound and clip
    // change together.
    return Mathf::Lerp(1.0f, 1.2f, (speed - 27.0f) * 0.05f);
}

float VehicleBody::DriveClipSpeedFor(float speed) {
    return Mathf::Lerp(1.2f, 1.3f, (speed - 27.0f) * 0.05f);
}

int VehicleBody::PieceAxisFor(float yaw) {
    // Yaws within 10 degrees of 90 or 270 give the x axis, everything else z. The bounds are
    // exclusive: 92 gives 1, while 180 and exactly 80 give 2.
    return (yaw > 80.0f && yaw < 100.0f) || (yaw > 260.0f && yaw < 280.0f) ? 1 : 2;
}

// --- drive clips and engine sound --------------------------------------------------------------

void VehicleBody::PlayDriveClips(float fadeLength, float blendScale) {
    Animation* animation = AnimationOf(model);
    if (!animation) return;
    const float speed = Speed();
    animation->CrossFade(ids::PreviewCrossFadeClip, fadeLength);
    // The second clip is layered over the cross-faded one with a weight that grows with speed. At
    // speed 53 the fraction is 0.25, so the weight is 1.0 with RestoreDriveAnimation's scale of 4
    // and 0.75 with UpdateEngineSound's scale of 3.
    animation->Blend(ids::PreviewBlendClip, Mathf::Lerp(0.0f, blendScale, (speed - 28.0f) * 0.01f));
    const float clipSpeed = DriveClipSpeedFor(speed);
    if (AnimationState* s = animation->State(ids::PreviewCrossFadeClip)) s->setSpeed(clipSpeed);
    if (AnimationState* s = animation->State(ids::PreviewBlendClip)) s->setSpeed(clipSpeed);
}

void VehicleBody::RestoreDriveAnimation() {
    if (Crashed()) return;
    PlayDriveClips(0.4f, 4.0f);
}

void VehicleBody::UpdateEngineSound() {
    // This class calls it from set-up, from a landing and at the end of a duck, not from its
    // per-frame update, so pitch and clip speed are refreshed at those moments. A crashed vehicle
    // keeps the clip it is playing.
    if (Crashed()) return;
    if (AudioSource* a = On<AudioSource>(engineSoundA)) a->setPitch(EnginePitchFor(Speed()));
    PlayDriveClips(0.1f, 3.0f);
}

// --- set-up ------------------------------------------------------------------------------------

Routine VehicleBody::VehicleSetup() {
    return VehicleSetupRoutine();
}

Routine VehicleBody::VehicleSetupRoutine() {
    // The player is linked before the first wait, so contacts that arrive during the remaining
    // set-up frames already find it.
    if (Transform* parent = transform().parent()) {
        player = parent->gameObject().GetComponent<PlayerRunController>();
    }
    co_await NextFrame();

    // An index outside 0..15 reads as vehicle 6; the stored value is left as it is.
    const int index = PrefAccess(prefs()).SelectedVehicleIndex();
    if (GameObject* prefab = VehicleTable::Model(content(), index)) {
        GameObject& instance =
            scene().Instantiate(*prefab, transform().position(), transform().rotation());
        Transform& m = instance.transform();
        // Position and scale are written after the parenting, so they count relative to the
        // vehicle root and replace whatever the prefab or the parenting left. With no prefab the
        // rest of the set-up still runs, without a new model.
        m.SetParent(&transform());
        m.setLocalPosition(Vector3::zero());
        m.setLocalScale(Vector3::one());
        model = &m;
        modelBody = m.Find(ids::VehicleModelChild);
    }
    SetShader(normalShader);

    soundBoard = On<SoundBoard>(soundBoardHolder);
    pickupSoundBoard = On<SoundBoard>(pickupSoundHolder);
    // Has to follow the model link above, because it also starts the drive clips on the model's
    // Animation.
    UpdateEngineSound();

    // Warm-up look for three frames: the shield shader in a fixed blue, no flag changes.
    SetShader(shieldShader);
    if (Material* material = ModelMaterial()) {
        material->SetColor(ids::MaterialPropertyE, Color(0.3f, 0.7f, 1.0f, 1.0f));
        material->SetFloat(ids::FloatPropertyC, 0.0f);
        material->SetFloat(ids::FloatPropertyB, 0.0f);
    }
    // Looks the player up on each call rather than once, because frames pass between switching the
    // effects on and off.
    auto showEffects = [this](bool on) {
        PlayerRunController* run = player.get();
        if (!run) return;
        if (Renderer* r = On<Renderer>(run->warmUpEffect)) r->setEnabled(on);
        if (Renderer* r = On<Renderer>(run->highSpeedEffect)) r->setEnabled(on);
    };
    showEffects(true);
    for (int i = 0; i < 3; ++i)
        co_await NextFrame();

    SetShader(normalShader);
    showEffects(false);
    if (GameObject* display = scene().Find(ids::StreakDisplayObject)) {
        streakDisplay = display->GetComponent<StreakBonusDisplay>();
    }
    co_await NextFrame();

    if (VehicleDecoration* decoration = gameObject().GetComponent<VehicleDecoration>()) {
        decoration->PlaceDecoration();
    }
    // Started last, so no move command is acted on before the model, the sound boards and the
    // streak display have been looked up.
    InvokeRepeating(ids::Tick, 0.0f, kTickInterval);
}

// --- anchor attachment -------------------------------------------------------------------------

void VehicleBody::AttachAnchorPrefab() {
    const int index = PrefAccess(prefs()).SelectedVehicleIndex();
    // The shared rows whole: the run vehicle's row 0 has the scale that the menu's showroom drops.
    const std::optional<AnchorAttachment::Pose> pose = DecorationPoseTables::SharedRow(index);
    // Both lookups come before the attach, so a vehicle without a row or a scene without the
    // anchor object changes nothing.
    if (!pose) return;
    GameObject* anchor = scene().Find(ids::DecorationAnchorObject);
    if (!anchor) return;
    AnchorAttachment::Attach(*this, anchor->transform(), *pose);
}

// --- shield look and shade ---------------------------------------------------------------------

void VehicleBody::ShowShield() {
    // Both floats restart at 0 so that ShieldLookUpdate can ease them up. The caller has to set
    // shieldEndTime before the next ShieldLookUpdate, as TakePowerUp does right after this call;
    // with an end time already past, that update would drop the shield at once.
    SetShader(shieldShader);
    if (Material* material = ModelMaterial()) {
        material->SetFloat(ids::FloatPropertyC, 0.0f);
        material->SetFloat(ids::FloatPropertyB, 0.0f);
    }
    if (PlayerRunController* run = player.get()) {
        run->invulnerable = true;
        if (RunDirector* director = run->runDirector.get()) director->powerUpActive = true;
    }
    shieldLookOn = 1;
}

void VehicleBody::ShieldLookUpdate() {
    const float now = time().time();
    const float dt = time().deltaTime();
    Material* material = ModelMaterial();
    if (shieldLookOn == 1) {
        if (material) {
            float c = material->GetFloat(ids::FloatPropertyC);
            float b = material->GetFloat(ids::FloatPropertyB);
            // With an end time of 40 the look eases in until 38, blinks from 38 to 40 and is
            // removed on the first frame after 40.
            if (now < static_cast<float>(shieldEndTime) - 2.0f) {
                c = Mathf::Lerp(c, 1.0f, dt * 2.0f);
                b = Mathf::Lerp(b, 0.65f, dt * 2.0f);
            } else {
                // The last 2 s blink: up to 0.99 / 0.85, down to 0.3 / 0.35.
                if (shieldBlinkUp) {
                    c = Mathf::Lerp(c, 0.99f, dt * 12.0f);
                    b = Mathf::Lerp(b, 0.85f, dt * 12.0f);
                    // The turning points 0.98 and 0.31 lie just short of the targets 0.99 and 0.3,
                    // because an eased value only creeps toward its target and might never equal
                    // it.
                    if (c > 0.98f) shieldBlinkUp = false;
                }
                // A separate test rather than an else, so the frame that ends the rise already
                // begins the fall.
                if (!shieldBlinkUp) {
                    c = Mathf::Lerp(c, 0.3f, dt * 12.0f);
                    b = Mathf::Lerp(b, 0.35f, dt * 12.0f);
                    if (c < 0.31f) shieldBlinkUp = true;
                }
            }
            material->SetFloat(ids::FloatPropertyC, c);
            material->SetFloat(ids::FloatPropertyB, b);
        }
        // Kept outside the material test, so the invulnerability and the director's flag end on
        // time even when there is no model material.
        if (now > static_cast<float>(shieldEndTime)) {
            SetShader(normalShader);
            shieldLookOn = 0;
            if (PlayerRunController* run = player.get()) {
                run->invulnerable = false;
                if (RunDirector* director = run->runDirector.get()) director->powerUpActive = false;
            }
        }
    }
    // Eases the shade to 0.5 under a low overhead and back to 1.0 after leaving. It runs
    // independently of the shield, on whichever shader the material has at the time.
    if (material && (overheadState == 1 || overheadState == 2)) {
        const float target = overheadState == 1 ? 0.5f : 1.0f;
        const float d = material->GetFloat(ids::FloatPropertyD);
        material->SetFloat(ids::FloatPropertyD, Mathf::Lerp(d, target, dt * 8.0f));
    }
    // Half a second is enough for the return: at 60 frames per second, 30 steps that each close
    // 8/60 of the gap leave about 1.4% of it. After that the value is no longer written.
    if (overheadState == 2 && now > overheadExitTime + 0.5f) {
        overheadState = 0;
        overheadExitTime = 0.0f;
    }
}

// --- hit blink and dash attack -----------------------------------------------------------------

Routine VehicleBody::StartHitBlink() {
    return HitBlinkRoutine();
}

Routine VehicleBody::HitBlinkRoutine() {
    // A hit in the first 3 s after the level loads shows no blink.
    if (time().timeSinceLevelLoad() <= 3.0f) co_return;
    // Ten states 0.1 s apart (on, off, ... off), then the routine ends 0.1 s after the last.
    for (int i = 0; i < 10; ++i) {
        if (Renderer* r = On<Renderer>(hitBlinkTarget)) r->setEnabled(i % 2 == 0);
        co_await WaitForSeconds(0.1f);
    }
    // The last pass (i = 9) already switched the renderer off; switching it off again also covers
    // an overlapping blink that turned it on during the final wait.
    if (Renderer* r = On<Renderer>(hitBlinkTarget)) r->setEnabled(false);
}

Routine VehicleBody::StartDashAttack() {
    return DashAttackRoutine();
}

Routine VehicleBody::DashAttackRoutine() {
    PlayerRunController* run = player.get();
    if (!run || run->crashed || run->invulnerable) co_return;
    // Written before the first wait, so another breakable met during this attack already sees the
    // cooldown. An attack at time 20 sets 25: a breakable met at 23 counts as a heavy obstacle,
    // one met at 25.1 starts a new attack.
    dashCooldownEnd = time().time() + 5.0f;
    if (StreakBonusDisplay* display = streakDisplay.get()) {
        // The stage is cleared before the display routine starts, so the display works from stage
        // 0. A dash attack therefore costs the player the streak built up so far.
        display->stage = 0;
        StartCoroutine(display->ShowStreakStage());
    }
    if (GameObject* follower = scene().Find(ids::FollowerObject)) {
        if (auto* shake = follower->GetComponent<VehicleFollower>()) {
            StartCoroutine(shake->StartFollowerRoutine());
        }
    }
    CrossFadeAt(AnimationOf(model), ids::DashAttackClip, 0.05f, 0.8f);
    co_await WaitForSeconds(0.25f);
    RestoreDriveAnimation();
    // The player is looked up again because the pointer taken at the top may no longer be valid
    // after the wait.
    if (PlayerRunController* r = player.get())
        r->dashDirection = PlayerRunController::DashDirection::Tilt;
}

// --- contacts ----------------------------------------------------------------------------------

void VehicleBody::VehicleTrigger(Collider& other) {
    // One handler per tag; a tag that is not in the table touches nothing.
    using Handler = void (VehicleBody::*)(GameObject&);
    // Built once, on the first contact, and shared by all vehicle bodies. The keys are views that
    // copy no text, so the tag constants must live as long as the table.
    static const std::unordered_map<std::string_view, Handler> kByTag{
        {ids::CoinTag, &VehicleBody::TakeCoin},
        {ids::PickupTag, &VehicleBody::TakePickup},
        {ids::PowerUpCarrierChild, &VehicleBody::TakePowerUp},
        {ids::LowOverheadTag, &VehicleBody::MeetOverhead},
        {ids::KnockdownTag, &VehicleBody::MeetKnockdown},
        {ids::ObstacleTagA, &VehicleBody::HitHeavyObstacle},
        {ids::ObstacleTagB, &VehicleBody::HitBouncingBarrier},
        {ids::ObstacleTagC, &VehicleBody::HitBarrier},
        {ids::DuckObstacleTag, &VehicleBody::MeetDuckObstacle},
        {ids::DashBreakableTag, &VehicleBody::MeetDashBreakable},
        {ids::JunctionPieceTag, &VehicleBody::EnterTurnPiece},
        {ids::LeftTurnPieceTag, &VehicleBody::EnterTurnPiece},
        {ids::RightTurnPieceTag, &VehicleBody::EnterTurnPiece},
    };
    GameObject& object = other.gameObject();
    if (auto it = kByTag.find(object.tag); it != kByTag.end()) (this->*(it->second))(object);
}

void VehicleBody::TakeCoin(GameObject& object) {
    PlayerRunController* run = player.get();
    if (auto* score = On<ScoreAndAchievements>(scoreHolder)) score->bonusPoints += 50;
    StreakMeter* meter = Meter();
    // No bound is applied here. A coin taken at 95 points makes 105, and the meter's own next
    // update turns that into a stage and drops the extra 5.
    if (meter) meter->meter += 10;
    if (run) run->coins += 10;
    scene().Destroy(&object);
    // Counts coin objects, whereas `coins` above counts their value of 10 each.
    if (run) run->coinPickups += 1;
    if (GameObject* camera = scene().Find(ids::MainCameraObject)) {
        if (auto* board = camera->GetComponent<SoundBoard>()) board->PlayCoin();
    }
    if (meter) {
        for (int i = 0; i < 3; ++i)
            meter->SpawnMeterPopup1();
    }
}

void VehicleBody::TakePickup(GameObject& object) {
    PlayerRunController* run = player.get();
    if (SoundBoard* board = pickupSoundBoard.get()) board->PlayPickupChain();
    scene().Destroy(&object);
    // Both counters go up for every object with the pickup tag, even one whose name matches no
    // kind below.
    if (run && run->autoPilot) run->pickupsThisPowerUp += 1;
    if (run && run->crashed) run->pickupsWhileCrashed += 1;
    // The kind is also the value: kind 3 adds 3 meter points and 3 coins and shows popup 3. An
    // unrecognised name stays at 0 and adds neither points nor coins.
    int kind = 0;
    const std::string& name = object.name;
    if (name == ids::PickupName1A || name == ids::PickupName1B) kind = 1;
    if (name == ids::PickupName2A || name == ids::PickupName2B) kind = 2;
    if (name == ids::PickupName3A || name == ids::PickupName3B) kind = 3;
    if (kind != 0) {
        StreakMeter* meter = Meter();
        if (meter) {
            meter->meter += kind;
            if (kind == 1) meter->SpawnMeterPopup1();
            if (kind == 2) meter->SpawnMeterPopup2();
            if (kind == 3) meter->SpawnMeterPopup3();
        }
        if (run) run->coins += kind;
    }
}

void VehicleBody::TakePowerUp(GameObject& object) {
    using PowerUp = PlayerRunController::PowerUpType;
    PlayerRunController* run = player.get();
    // Without a player the carrier stays in the world, unlike coins and pickups, which are removed
    // either way.
    if (!run) return;
    const PowerUpCarrier* carrier = object.GetComponent<PowerUpCarrier>();
    // The type is read before the object is destroyed; an object without a carrier component
    // counts as type 0.
    const PowerUp type = static_cast<PowerUp>(carrier ? carrier->powerUpType : 0);
    run->pickedPowerUpType = type;
    scene().Destroy(&object);
    run->LogPowerUpType();
    if (SoundBoard* board = soundBoard.get()) board->PlayPowerUpPickup();
    run->powerUpPickups += 1;
    if (type == PowerUp::Shield) {
        ShowShield();
        const RunDirector* director = run->runDirector.get();
        const int level = director ? director->shieldLevel : 0;
        // The conversion to int drops the fraction, so the shield can last up to a second less
        // than its nominal time. At time 12.7 with level 2 the sum is 32.7 and the end is 32,
        // which leaves 19.3 s instead of 20. A second shield replaces the end time rather than
        // adding to it.
        shieldEndTime = static_cast<int>(time().time() + 10.0f + 5.0f * static_cast<float>(level));
        run->shieldPickups += 1;
    }
    if (type == PowerUp::Speed) StartCoroutine(run->StartSpeedPowerUp());
    if (type == PowerUp::Magnet) run->AttachMagnet();
    if (type == PowerUp::CoinBonus) run->CollectCoinBonus();
}

void VehicleBody::MeetOverhead(GameObject&) {
    // Set even when the vehicle is ducking, because the shade applies to every pass under an
    // overhead; only the crash depends on the duck.
    overheadState = 1;
    if (!ducking) CrashWithKind(airborne ? CrashKind::AirborneOverhead : CrashKind::LowObstacle);
}

void VehicleBody::MeetKnockdown(GameObject&) {
    // Nothing in this class clears the flag, so later knockdown contacts are ignored entirely,
    // including their crash.
    if (knockedDown) return;
    knockedDown = true;
    airborne = true;
    CrashWithKind(CrashKind::Knockdown);
    StartCoroutine(StartKnockdown());
}

void VehicleBody::HitHeavyObstacle(GameObject&) {
    CrashWithKind(CrashKind::HeavyObstacle);
}

void VehicleBody::HitBouncingBarrier(GameObject&) {
    PlayerRunController* run = player.get();
    // These conditions hold back only the bounce. The barrier crash below is reported in every
    // case, and the crash routine receives it even while the player is invulnerable.
    const bool skip = run && (run->skipKnockdown || run->invulnerable);
    if (!airborne && !skip) {
        if (Rigidbody* body = Body()) {
            Vector3 v = body->velocity();
            // Only the vertical speed is replaced; x and z carry on. The bounce doesn't set
            // airborne, so coming down from it is not handled as a landing.
            v.y = kBounceSpeed;
            body->setVelocity(v);
        }
    }
    CrashWithKind(CrashKind::Barrier);
}

void VehicleBody::HitBarrier(GameObject&) {
    CrashWithKind(CrashKind::Barrier);
}

void VehicleBody::MeetDuckObstacle(GameObject&) {
    PlayerRunController* run = player.get();
    // Reads the run's copy of the ducking flag, while MeetOverhead reads the vehicle's own.
    // StartDuck, Jump, Tick and KnockdownRoutine write both together, and any new code that
    // changes one must do the same.
    if (!(run && run->ducking)) CrashWithKind(CrashKind::LowObstacle);
}

void VehicleBody::MeetDashBreakable(GameObject&) {
    // The cooldown alone decides here. DashAttackRoutine itself backs out when the player is
    // crashed or invulnerable, and then the contact has no effect and starts no cooldown.
    if (dashCooldownEnd < time().time()) {
        StartCoroutine(StartDashAttack());
    } else {
        CrashWithKind(CrashKind::HeavyObstacle);
    }
}

void VehicleBody::EnterTurnPiece(GameObject& object) {
    const std::string& tag = object.tag;
    // Centre and axis stay valid after the piece is left, since ClearContactFlags resets only the
    // flags.
    pieceCentre = object.transform().position();
    pieceAxis = PieceAxisFor(object.transform().eulerAngles().y);
    if (tag == ids::JunctionPieceTag) onJunctionPiece = true;
    if (tag == ids::LeftTurnPieceTag) onLeftTurnPiece = true;
    if (tag == ids::RightTurnPieceTag) onRightTurnPiece = true;
    onTurnPiece = true;
}

void VehicleBody::MarkInsideZone(Collider& other) {
    // This runs on every stay message, so the flag is tested first and the tag is compared only
    // until the zone has been noted.
    if (!insideZone && other.gameObject().tag == ids::ZoneTag) insideZone = true;
}

void VehicleBody::ClearContactFlags(Collider& other) {
    const std::string& tag = other.gameObject().tag;
    if (tag == ids::JunctionPieceTag) {
        onJunctionPiece = false;
        onTurnPiece = false;
    }
    if (tag == ids::LeftTurnPieceTag) {
        onLeftTurnPiece = false;
        onTurnPiece = false;
    }
    if (tag == ids::RightTurnPieceTag) {
        onRightTurnPiece = false;
        onTurnPiece = false;
    }
    if (tag == ids::LowOverheadTag) {
        // Leaving doesn't reset the state to 0 directly: state 2 lets ShieldLookUpdate ease the
        // shade back before it clears the state. Entering another overhead in the meantime returns
        // it to 1.
        overheadState = 2;
        overheadExitTime = time().time();
    }
    if (tag == ids::ZoneTag) insideZone = false;
}

// --- jump, duck, landing, knockdown and falls --------------------------------------------------

void VehicleBody::StartDuck() {
    ducking = true;
    if (PlayerRunController* run = player.get()) run->ducking = true;
    // Silences the driving loop and lets the ducking loop sound; Tick swaps them back when the
    // duck ends.
    SetEngineMutes(true, false);
    CrossFadeAt(AnimationOf(model), ids::SwitchedAudioObjectB, 0.2f, 0.7f);
    // A duck command during a duck restarts the clip and the full length: ducks at 10.0 and 10.6
    // end at 11.6.
    duckEndTime = time().time() + kDuckLength;
}

void VehicleBody::Jump() {
    PlayerRunController* run = player.get();
    if (airborne || (run && run->crashed)) return;
    if (run) run->jumps += 1;
    // Both loops are silent in the air. HandleLanding brings back only the driving loop, which is
    // right because a jump also ends any duck.
    SetEngineMutes(true, true);
    if (SoundBoard* board = soundBoard.get()) board->PlayJump();
    bounceState = 1;
    bounceTime = time().time();
    if (Rigidbody* body = Body()) {
        Vector3 v = body->velocity();
        // The vertical speed is set, not added to, so each jump leaves the ground at the same
        // speed whatever the body was doing.
        v.y = kJumpSpeed;
        body->setVelocity(v);
    }
    airborne = true;
    // Cancelling the duck here also keeps Tick from running its end-of-duck step in mid-air; the
    // landing restores the drive clips instead.
    ducking = false;
    if (run) run->ducking = false;
    // The clips alternate, the first jump of a run playing JumpClipB.
    Animation* animation = AnimationOf(model);
    if (altJumpClip) {
        CrossFadeAt(animation, ids::JumpName, 0.3f, 0.3f);
        altJumpClip = false;
    } else {
        altJumpClip = true;
        CrossFadeAt(animation, ids::JumpClipB, 0.3f, 0.3f);
    }
}

void VehicleBody::HandleLanding(const Collision& collision) {
    const float now = time().time();
    // The road can still be touching the vehicle just after take-off, and without the gate that
    // contact would end the jump at once. For a jump at 10.0, contacts up to 10.4 are ignored;
    // stay messages come here too, so a contact that began inside the gate can still complete the
    // landing.
    if (airborne && now > bounceTime + kLandingGate) {
        UpdateEngineSound();
        airborne = false;
        if (!Crashed()) {
            if (AudioSource* a = On<AudioSource>(engineSoundA)) a->setMute(false);
        }
        bounceState = 2;
        bounceTime = now;
        if (SoundBoard* board = soundBoard.get()) board->PlayLanding();
        groundHeight = transform().localPosition().y;
    }
    const bool edge =
        collision.transform && collision.transform->gameObject().tag == ids::EdgeSurfaceTag;
    // The player's copy is written only when the surface kind changes, not on every stay message.
    if (onEdgeSurface != edge) {
        onEdgeSurface = edge;
        if (PlayerRunController* run = player.get()) run->onEdgeSurface = edge;
    }
    lastContact = collision.transform;
}

void VehicleBody::Tick() {
    PlayerRunController* run = player.get();
    if (!run) return;
    const float now = time().time();
    using Move = PlayerRunController::MoveCommand;
    // A reference into the player, so assigning None below consumes the command there as well.
    Move& c = run->moveCommand;

    // 1. Jump command: performed on the ground, queued late in the air, dropped early in the air.
    if (c == Move::Jump) {
        if (!airborne) {
            c = Move::None;
            // For a jump made at 10.0, a second jump command at 10.3 is dropped and one at 10.5
            // waits for the landing. Duck commands in step 3 follow the same gate.
            Jump();
        } else if (now > bounceTime + kLandingGate) {
            c = Move::None;
            jumpQueued = true;
        } else {
            c = Move::None;
        }
    }
    // 2. Queued jump; a duck command cancels it.
    if (jumpQueued && !airborne) {
        jumpQueued = false;
        Jump();
    } else if (jumpQueued && c == Move::Duck) {
        jumpQueued = false;
    }
    // 3. Duck command; kept in moveCommand while crashed.
    if (c == Move::Duck && !run->crashed) {
        if (!airborne) {
            c = Move::None;
            StartDuck();
        } else if (now > bounceTime + kLandingGate) {
            c = Move::None;
            duckQueued = true;
        } else {
            c = Move::None;
        }
    }
    // 4. Queued duck.
    if (duckQueued && !airborne && !run->crashed) {
        duckQueued = false;
        StartDuck();
    }
    // 5. End of the duck.
    if (ducking && now > duckEndTime) {
        UpdateEngineSound();
        SetEngineMutes(false, true);
        ducking = false;
        run->ducking = false;
    }
    // 6. Fell off the road: one crash routine and one fall effect.
    const float height = transform().position().y;
    if (height < kFallHeight && !run->fellOff) {
        // Set before the routine starts, so later Ticks below -7 skip this step until something
        // resets the flag. A missing effect prefab or anchor leaves out only the effect, not the
        // crash.
        run->fellOff = true;
        StartCoroutine(run->StartCrashRoutine());
        Transform* anchor = fallEffectAnchor.get();
        if (GameObject* prefab = fallEffectPrefab.get(); prefab && anchor) {
            GameObject& effect = scene().Instantiate(
                *prefab, anchor->position() - Vector3(0.0f, 1.0f, 0.0f), transform().rotation());
            effect.transform().SetParent(anchor);
            fallEffect = &effect.transform();
        }
    }
    // 7. Deep fall: stopped, and the crash routine again until it has crashed the vehicle.
    if (height < kDeepFallHeight && run->fellOff && !run->crashed) {
        // Clearing the velocity on each such Tick keeps gravity from building up speed while the
        // crash is pending. At height -8 only step 6 applies; at -9.5 this step does too.
        if (Rigidbody* body = Body()) body->setVelocity(Vector3::zero());
        StartCoroutine(run->StartCrashRoutine());
    }
    // 8. Bounce value: up to 1 within 0.1 s of a jump, back to 0.75 within 1/7 s of a landing.
    if (bounceState == 1 || bounceState == 2) {
        if (Renderer* r = On<Renderer>(bounceEffect)) {
            const float t = now - bounceTime;
            // At 0.05 s after a jump the fraction is 0.5 and the value 0.875. The state stays at 1
            // or 2 after the change is complete, so the end value keeps being written until the
            // next jump or landing.
            const float v = bounceState == 1 ? Mathf::Lerp(0.75f, 1.0f, t * 10.0f)
                                             : Mathf::Lerp(1.0f, 0.75f, t * 7.0f);
            r->material()->SetFloat(ids::FloatPropertyA, v);
        }
    }
}

Routine VehicleBody::StartKnockdown() {
    return KnockdownRoutine();
}

Routine VehicleBody::KnockdownRoutine() {
    co_await NextFrame();
    co_await NextFrame();
    PlayerRunController* run = player.get();
    // Read only after two frames, so a skip flag set during them still stops the knockdown's sound
    // and clip.
    if (!run || run->skipKnockdown) co_return;
    co_await WaitForSeconds(0.1f);
    if (SoundBoard* board = soundBoard.get()) board->PlayKnockdown();
    bounceState = 1;
    ducking = false;
    if (PlayerRunController* r = player.get()) r->ducking = false;
    // The same constant serves as the obstacle's tag in VehicleTrigger and as the clip name here,
    // so changing it affects both.
    CrossFadeAt(AnimationOf(model), ids::KnockdownTag, 0.3f, 0.3f);
}

SB_REGISTER_COMPONENT(VehicleBody) {
    using V = VehicleBody;
    t.Field("player", &V::player);
    t.Field("bounceEffect", &V::bounceEffect);
    t.Field("hitBlinkTarget", &V::hitBlinkTarget);
    t.Field("streakMeterHolder", &V::streakMeterHolder);
    t.Field("fallEffectAnchor", &V::fallEffectAnchor);
    t.Field("model", &V::model);
    t.Field("modelBody", &V::modelBody);
    t.Field("lastContact", &V::lastContact);
    t.Field("fallEffectPrefab", &V::fallEffectPrefab);
    t.Field("shieldShader", &V::shieldShader);
    t.Field("normalShader", &V::normalShader);
    t.Field("soundBoardHolder", &V::soundBoardHolder);
    t.Field("fallEffect", &V::fallEffect);
    t.Field("pickupSoundHolder", &V::pickupSoundHolder);
    t.Field("soundBoard", &V::soundBoard);
    t.Field("pickupSoundBoard", &V::pickupSoundBoard);
    t.Field("streakDisplay", &V::streakDisplay);
    t.Field("scoreHolder", &V::scoreHolder);
    t.Field("engineSoundA", &V::engineSoundA);
    t.Field("engineSoundB", &V::engineSoundB);
    t.Field("onJunctionPiece", &V::onJunctionPiece);
    t.Field("onLeftTurnPiece", &V::onLeftTurnPiece);
    t.Field("onRightTurnPiece", &V::onRightTurnPiece);
    t.Field("onTurnPiece", &V::onTurnPiece);
    t.Field("pieceCentre", &V::pieceCentre);
    t.Field("pieceAxis", &V::pieceAxis);
    t.Field("ducking", &V::ducking);
    t.Field("airborne", &V::airborne);
    t.Field("bounceState", &V::bounceState);
    t.Field("duckEndTime", &V::duckEndTime);
    t.Field("bounceTime", &V::bounceTime);
    t.Field("jumpQueued", &V::jumpQueued);
    t.Field("duckQueued", &V::duckQueued);
    t.Field("altJumpClip", &V::altJumpClip);
    t.Field("overheadState", &V::overheadState);
    t.Field("knockedDown", &V::knockedDown);
    t.Field("overheadExitTime", &V::overheadExitTime);
    t.Field("insideZone", &V::insideZone);
    t.Field("dashCooldownEnd", &V::dashCooldownEnd);
    t.Field("shieldLookOn", &V::shieldLookOn);
    t.Field("shieldEndTime", &V::shieldEndTime);
    t.Field("groundHeight", &V::groundHeight);
    t.Field("onEdgeSurface", &V::onEdgeSurface);
    t.Field("shieldBlinkUp", &V::shieldBlinkUp);
    t.Start(&V::VehicleSetup);
    t.Update(&V::ShieldLookUpdate);
    t.TriggerEnter(&V::VehicleTrigger);
    t.TriggerStay(&V::MarkInsideZone);
    t.TriggerExit(&V::ClearContactFlags);
    // Enter and stay share one handler, which must therefore tolerate being called repeatedly for
    // the same contact.
    t.CollisionEnter(&V::HandleLanding);
    t.CollisionStay(&V::HandleLanding);
    // VehicleSetupRoutine schedules this method by name, so the text here has to match ids::Tick.
    t.Method("Tick", &V::Tick);
}

}  // namespace sb
