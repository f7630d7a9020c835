#pragma once
// The player's side of a run, on PlayerObject of RunScene. Owns the run state that the whole game
// reads and writes: forward speed, distance, coins, the move command, the dash direction, the
// crash and invulnerability flags, the power-up timers and the per-run counters.
//
// The player object is a two-level rig: this object (`runTransform`) travels along its own local
// x axis and turns about y by 90 degrees at turn and junction pieces; its child `vehicleRoot`
// (named PlayerChildName) carries the VehicleBody, the collider and the rigid body and moves
// sideways along this object's local z axis (positive z is the vehicle's left).
//
// Units: world units, units per second, degrees; times are game time (Time::time) in seconds.
// Distance counts half of the world units travelled: every distance threshold of the game is in
// this measure.
//
// Per frame (both per-frame messages are engine updates, in this order): RunMovementUpdate moves
// the vehicle, then TurnAndFeedbackUpdate takes turns and plays the feedback. One run per load of
// RunScene: the counters are never reset during the scene.
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "world/RunPlayer.h"

namespace sb {

class ChaseCamera;
class RunDirector;
class VehicleBody;

class PlayerRunController : public RunPlayer {
public:
    // Named states of the run. Each field keeps the number as its stored value, so scene files,
    // dumps and traces read as before.
    enum class MoveCommand : int { None = 0, Jump = 1, LeftTurn = 2, RightTurn = 3, Duck = 4 };
    enum class DashDirection : int { Tilt = 0, Left = 1, Right = 2, EdgePush = 3 };
    // How the vehicle comes to rest after a crash.
    enum class CrashMotion : int { None = 0, SlowDown = 1, SlowDownSlower = 2, RollBack = 3 };
    // What the vehicle hit; each kind has its own motion, clip and camera.
    enum class CrashKind : int {
        None = 0,
        LowObstacle = 1,       // an overhead on the ground, a duck obstacle not ducked under
        Barrier = 2,           // ObstacleTagB, ObstacleTagC
        HeavyObstacle = 3,     // ObstacleTagA, a dash-breakable or a second dash in the cooldown
        AirborneOverhead = 4,  // an overhead hit in the air: rolls back
        Knockdown = 5,         // the knockdown volume: the camera drifts, no crash clip
    };
    enum class PowerUpType : int { None = 0, Speed = 1, Shield = 2, Magnet = 3, CoinBonus = 4 };

    // Fields in declaration order. "Scene data" references name an object; the component they
    // stand for is looked up on it where it is used.
    Handle<Transform> vehicleRoot;          // set at start: the child named PlayerChildName
    Handle<VehicleBody> vehicleBody;        // set at start: the VehicleBody of vehicleRoot
    Handle<RunDirector> runDirector;        // set at start: the RunDirector of DirectorObject
    Handle<Transform> warmUpEffect;         // scene data: carries a renderer shown while warming up
    Handle<ChaseCamera> chaseCamera;        // set at start: the ChaseCamera of MainCameraObject
    Handle<Transform> streakMeterHolder;    // scene data: the object carrying the StreakMeter
    Handle<Transform> runTransform;         // set at start: this object's transform
    Handle<Transform> respawnPoint;         // used by the respawn only
    Handle<Transform> magnetPrefab;         // scene data: the pickup magnet
    Handle<Transform> magnet;               // the magnet instance while one is attached
    Handle<Transform> streakDisplayHolder;  // scene data: the object carrying StreakBonusDisplay
    Handle<Transform> respawnPrefab;        // scene data: placed by the respawn
    Handle<Transform> highSpeedSound;       // scene data: carries the high-speed sound's source
    Handle<Transform> highSpeedEffect;      // scene data: carries the high-speed effect's renderer
    Handle<Transform> shortBoostIndicator;  // scene data: renderer of the short boost offer
    Handle<Transform> longBoostIndicator;   // scene data: renderer of the long boost offer
    AnimationCurve lateralCurve;  // scene data: lateral step per frame by remaining distance
    float speed = 0.0f;           // scene data, then stepped up at turns
    int coins = 0;
    bool skipKnockdown = true;
    bool turnReady = true;
    // Game time of the last turn. Starts far in the past, so the turn ease of a run that starts
    // soon after launch stays idle until its first turn.
    float turnTime = kLongAgo;
    int yawBeforeTurn = 0;  // whole degrees, truncated toward zero
    int yawAfterTurn = 0;   // yawBeforeTurn - 90 (left) or + 90 (right)
    bool ducking = false;
    bool crashed = false;
    MoveCommand moveCommand = MoveCommand::None;
    float distance = 0.0f;
    float speedStep = 0.0f;  // scene data: speed added at each turn
    bool invulnerable = false;
    bool autoPilot = false;
    bool fellOff = false;
    PowerUpType pickedPowerUpType = PowerUpType::None;
    bool onEdgeSurface = false;
    float crashTime = 0.0f;
    bool turnSwipeKept = false;
    float turnSwipeTime = 0.0f;
    DashDirection dashDirection = DashDirection::Tilt;
    CrashMotion crashMotion = CrashMotion::None;
    float savedSpeed = 0.0f;
    float savedPickupInterval = 0.0f;
    int speedPowerUpActive = 0;
    CrashKind crashKind = CrashKind::None;
    float crashSpeed = 0.0f;
    float crashYaw = 0.0f;
    float powerUpEndTime = 0.0f;
    int nextMilestone = 250;
    int coinPickups = 0;
    int pickupsThisPowerUp = 0;
    int bestPickupsInPowerUp = 0;
    int jumps = 0;
    int revives = 0;
    int pickupsWhileCrashed = 0;
    int shieldPickups = 0;
    int powerUpPickups = 0;
    bool highSpeedSoundOn = false;
    bool highSpeedEffectOn = false;
    bool effectPulseUp = false;
    float effectScale = 0.0f;
    float magnetEndTime = 0.0f;
    bool magnetActive = false;
    bool shortBoostOffered = false;
    bool longBoostOffered = false;
    bool boostOfferActive = false;
    bool indicatorPulseUp = false;
    float indicatorAlpha = 0.0f;
    bool highSpeedSoundAllowed = false;

    static constexpr float kLongAgo = -1.0e6f;
    static constexpr float kTurnEaseWindow = 0.35f;  // seconds after a turn
    static constexpr float kTurnCooldown = 0.3f;     // no second turn this soon after one
    static constexpr float kTurnSwipeWindow = 0.5f;  // a turn command waits this long for a piece
    // Time scales below this hold the run still (the pause fades to 0.0001, an interstitial to 0).
    static constexpr float kPausedTimeScale = 0.01f;

    // The counters the folders below read (RunPlayer).
    Counters ReadCounters() const override;
    bool Crashed() const override { return crashed; }
    void HoldIntroForm(float heldDistance, float heldSpeed) override;

    // Operations. A "Start..." operation (and UseStartBoost) only creates its routine; the caller
    // starts it on a component of its choice.
    void LogPowerUpType();
    void CollectCoinBonus();
    void SpeedStepUp();
    Routine StartRespawn();
    Routine StartEndRun();
    void AfterCrash();
    Routine StartCrashRoutine();
    Routine StartTurnCooldown();
    void Crash();
    Routine StartDash();
    Routine StartSpeedPowerUp();
    void AttachMagnet();
    Routine UseStartBoost();
    // Second per-frame message: turns, milestones, the high-speed sound and effect.
    void TurnAndFeedbackUpdate();
    // Tilt, dash and edge-push steering; called by RunMovementUpdate.
    void LateralControl();
    // First per-frame message: crash motion, forward motion, distance, the turn ease and the
    // speed power-up.
    void RunMovementUpdate();
    // Start message: runs RunStartRoutine.
    void RunStart();

    Routine RunStartRoutine();
    Routine RespawnRoutine();
    Routine EndRunRoutine();
    Routine CrashRoutine();
    Routine TurnCooldownRoutine();
    Routine DashRoutine();
    Routine SpeedPowerUpRoutine();
    Routine BoostRoutine();

    // The tilt steering's lateral target for the device's acceleration along x (a device lying
    // flat gives 0; 0.3 or more to either side gives the full 1.8).
    static float TiltTarget(float accelerationX);
    // Coins paid by the coin-bonus power-up at a shop level (levels 1 to 5; others pay none).
    static int CoinBonusForLevel(int level);

    // The turn ease's rate at a speed: the yaw reaches its target after 1 / rate seconds.
    static float TurnEaseRate(float speed) { return 5.0f + (speed - 33.0f) * 0.2f; }

private:
    // The crash kind's motion, sound, clip and side effects (kinds 1 to 5; any other kind: none).
    void PlayCrashKind();
    void DestroyMagnet();
    // Engine sounds muted and switched off, the high-speed sound muted.
    void SilenceVehicle();
    // With sound on: engine A enabled and heard, B enabled and muted, the high-speed sound heard.
    void RestoreVehicleSound();
    // The respawn's placement of the player object and the vehicle root by the piece touched
    // last (null: no usable contact; the player keeps its x and z).
    void PlaceForRespawn(Transform* contact);
    void CrashMotionStep();
    void TurnEaseStep();
    void SpeedPowerUpStep();
    // The parts of TurnAndFeedbackUpdate, in their order.
    void HighSpeedSoundStep();
    void HighSpeedEffectStep();
    void MilestoneStep();
    void TurnMemoryStep();
    void TurnStep();
    // The common steps of a turn: command taken, cooldown, yaws, time, speed step.
    void TakeTurn(bool left);
    // The boost offer's indicator pulse, and the magnet's end: parts of TurnAndFeedbackUpdate.
    void IndicatorPulseStep(Transform* indicator);
    void MagnetEndStep();
    // The start-boost offer of the run start: 6 s when a boost is saved.
    Routine BoostOfferRoutine();
    // Spends one saved boost of the kind on offer and starts its long speed power-up.
    Routine SpendBoost(bool longBoost);
    static void SetIndicatorShown(Transform* indicator, bool shown);
};

}  // namespace sb
