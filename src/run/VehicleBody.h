#pragma once
// The vehicle root under the player object (the child named PlayerChildName): carries the
// collider, the rigid body and this component, and is the part of the player that meets the
// world. At the start of a run it loads the selected vehicle model under itself, links its sound
// boards and the streak display and starts its Tick (every 0.01 s). During the run it keeps the
// state other components read (road-piece flags, airborne and ducking, the shield end, the dash
// cooldown, the zone flag, the last collision), turns trigger contacts into coins, meter points,
// bonus points, power-ups and crash kinds, jumps and ducks on the move command, lands under the
// engine's gravity, and shows the shield look, the overhead shade, the engine pitch and the drive
// animation.
//
// Times are game time (Time::time) in seconds; heights are world units; `speed` is the player
// run's speed. "Holder" references name an object; the component they stand for (renderer, audio
// source, sound board, streak meter, score) is looked up on it where it is used, and a missing
// one leaves its step out.
//
// Set-up timeline (frames of the start routine): 1 links the player; 2 loads the model; 2 to 4
// show the warm-up look; 5 links the streak display; 6 places the decoration and starts Tick.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"
#include "run/PlayerRunController.h"
#include "world/HitBlinkTarget.h"

namespace sb {

class Collider;
class Material;
class Rigidbody;
class SoundBoard;
class StreakBonusDisplay;
class StreakMeter;
struct Collision;

class VehicleBody : public HitBlinkTarget {
public:
    // Fields in declaration order.
    Handle<PlayerRunController> player;   // set at start: the PlayerRunController of the parent
    Handle<Transform> bounceEffect;       // scene data: renderer whose FloatPropertyA bounces
    Handle<Transform> hitBlinkTarget;     // scene data: renderer switched by the hit blink
    Handle<Transform> streakMeterHolder;  // scene data: the object carrying the StreakMeter
    Handle<Transform> fallEffectAnchor;   // scene data: the fall effect goes 1 unit below it
    // The loaded vehicle model; its Animation plays the drive, jump, duck, knockdown,
    // dash-attack and crash clips.
    Handle<Transform> model;
    // The model's child named VehicleModelChild: its renderer's material takes the looks.
    Handle<Transform> modelBody;
    // The transform named by the latest collision message; the respawn places the vehicle by it.
    Handle<Transform> lastContact;
    Handle<GameObject> fallEffectPrefab;  // scene data: placed when the vehicle falls below -7
    std::string shieldShader;             // scene data: shader name of the shield look
    std::string normalShader;             // scene data: shader name of the plain model body
    // Scene data: the object carrying the SoundBoard that becomes `soundBoard`.
    Handle<Transform> soundBoardHolder;
    Handle<Transform> fallEffect;  // the instance of fallEffectPrefab
    // Scene data: the object carrying the SoundBoard that becomes `pickupSoundBoard`.
    Handle<Transform> pickupSoundHolder;
    // The vehicle's cues (jump, landing, knockdown, power-ups, turns, crash, respawn drop).
    Handle<SoundBoard> soundBoard;
    // Plays only the rising pickup chain, so its raised pitch touches no other cue.
    Handle<SoundBoard> pickupSoundBoard;
    Handle<StreakBonusDisplay> streakDisplay;  // set at start: on StreakDisplayObject
    Handle<Transform> scoreHolder;  // scene data: the object carrying ScoreAndAchievements
    // Scene data: the objects carrying the audio sources of the driving loop (pitch follows the
    // speed) and of the ducking loop.
    Handle<Transform> engineSoundA;
    Handle<Transform> engineSoundB;

    // The road piece the vehicle is inside: either turn allowed, left only, right only, any.
    // Set on entering and cleared on leaving each piece (not counted).
    bool onJunctionPiece = false;
    bool onLeftTurnPiece = false;
    bool onRightTurnPiece = false;
    bool onTurnPiece = false;
    // World position of the last turn or junction piece entered, and the world axis (1 x, 2 z)
    // on which the player run centres the player after a turn; 0 before any.
    Vector3 pieceCentre;
    int pieceAxis = 0;

    bool ducking = false;
    bool airborne = false;  // from a jump or a knockdown until the landing
    int bounceState = 0;    // 1 after a jump or a knockdown, 2 after a landing
    float duckEndTime = 0.0f;
    float bounceTime = 0.0f;   // time of the last jump or landing
    bool jumpQueued = false;   // a jump given in the air waits for the landing
    bool duckQueued = false;   // a duck given in the air waits for the landing
    bool altJumpClip = false;  // the next jump plays JumpName (set) or JumpClipB (clear)
    // 1 inside a low overhead volume, 2 for 0.5 s after leaving it, else 0.
    int overheadState = 0;
    bool knockedDown = false;  // the knockdown happens once per vehicle body
    float overheadExitTime = 0.0f;
    bool insideZone = false;
    // Game time until which a dash cannot turn into a dash attack. Starts far in the past so a
    // run that begins soon after launch allows the first dash attack like any other run.
    float dashCooldownEnd = kLongAgo;
    int shieldLookOn = 0;  // 1 while the shield look is shown
    // End of the shield look and of the invulnerability it carries, in whole seconds.
    int shieldEndTime = 0;
    // Local height of the vehicle root at the last landing.
    float groundHeight = -1.971f;
    bool onEdgeSurface = false;  // the latest collision surface carries EdgeSurfaceTag
    bool shieldBlinkUp = false;  // phase of the shield blink of the last 2 s

    static constexpr float kLongAgo = -1.0e6f;
    static constexpr float kTickInterval = 0.01f;  // seconds between Tick calls
    static constexpr float kJumpSpeed = 23.5f;     // vertical speed of a jump, units/s
    static constexpr float kBounceSpeed = 16.0f;   // vertical speed of the obstacle bounce
    static constexpr float kLandingGate = 0.4f;    // no landing this soon after a jump
    static constexpr float kDuckLength = 1.0f;
    static constexpr float kFallHeight = -7.0f;      // world height: fell off the road
    static constexpr float kDeepFallHeight = -9.0f;  // world height: stopped and crashed again

    // Operations, in slot order. A "Start..." operation only creates its routine; the caller
    // starts it (the vehicle's own contacts start theirs on this component).
    // Back to the drive clips after the dash attack (nothing while crashed).
    void RestoreDriveAnimation();
    // Engine pitch and drive clips from the speed (nothing while crashed).
    void UpdateEngineSound();
    Routine StartKnockdown();
    void Jump();
    Routine StartDashAttack();
    // The blink of a road object's hit; start it on this component, so the renderer it switches
    // is always left off when the routine ends.
    Routine StartHitBlink() override;
    bool IsDucking() const override { return ducking; }
    // The shield look and the invulnerability it carries; the caller sets shieldEndTime.
    void ShowShield();
    // Trigger exit: clears the piece, overhead and zone flags.
    void ClearContactFlags(Collider& other);
    // Trigger stay: notes being inside a zone.
    void MarkInsideZone(Collider& other);
    // Trigger enter: coins, pickups, carriers, obstacles and road pieces.
    void VehicleTrigger(Collider& other);
    // Collision enter and stay: the landing, the edge surface and lastContact.
    void HandleLanding(const Collision& collision);
    // Called by name every kTickInterval from the end of the set-up: jump and duck commands, the
    // duck's end, the falls and the bounce value.
    void Tick();
    // Per-frame: the shield look and the overhead shade.
    void ShieldLookUpdate();
    // Places AnchorAttachmentPrefab under DecorationAnchorObject with the pose of the selected
    // vehicle (none for vehicle 12). Nothing in a run calls it.
    void AttachAnchorPrefab();
    // Start message: returns VehicleSetupRoutine.
    Routine VehicleSetup();

    Routine VehicleSetupRoutine();
    Routine KnockdownRoutine();
    Routine DashAttackRoutine();
    Routine HitBlinkRoutine();

    // The drive-clip numbers at a speed, shared by UpdateEngineSound and RestoreDriveAnimation.
    static float EnginePitchFor(float speed);
    static float DriveClipSpeedFor(float speed);
    // The pieceAxis of a turn piece whose world yaw is `yaw` degrees (0 to 360).
    static int PieceAxisFor(float yaw);

private:
    float Speed() const;
    bool Crashed() const;
    using CrashKind = PlayerRunController::CrashKind;
    void CrashWithKind(CrashKind kind);
    // Trigger-enter handlers by the other object's tag (VehicleTrigger's table).
    void TakeCoin(GameObject& object);
    void TakePickup(GameObject& object);
    void TakePowerUp(GameObject& object);
    void MeetOverhead(GameObject& object);
    void MeetKnockdown(GameObject& object);
    void HitHeavyObstacle(GameObject& object);
    void HitBouncingBarrier(GameObject& object);
    void HitBarrier(GameObject& object);
    void MeetDuckObstacle(GameObject& object);
    void MeetDashBreakable(GameObject& object);
    void EnterTurnPiece(GameObject& object);
    void StartDuck();
    void PlayDriveClips(float fadeLength, float blendScale);
    void SetEngineMutes(bool muteA, bool muteB);
    Rigidbody* Body() const;
    Material* ModelMaterial() const;
    StreakMeter* Meter() const;
    void SetShader(const std::string& name);
};

}  // namespace sb
