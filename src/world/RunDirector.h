#pragma once
// The run's shared world state on DirectorObject: the counters and flags with which the road
// builder chooses pieces, the chances, counters and one-shot permissions of the tile spawners,
// the pickup pool of the trails, the power-up flags and upgrade levels, the one-slot queue of
// scripted intro events, the coin count shown in the run and the device flags. It moves nothing
// itself; other components find it by name at their start and read and write its fields.
//
// Timeline (game time): the start routine reads the saved levels and settings in the first
// frame, switches music and sound on in the second, and 1.5 s later clears `zoneActive` and has
// the engine call Tick every 0.02 s. DirectorUpdate is the per-frame message from the first frame.
// Every time field holds Time::time values in seconds; distances are in the player run's
// distance measure.
#include <set>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace sb {

class RunPlayer;
class TextMesh;
class TutorialHints;

class RunDirector : public Behaviour {
public:
    Handle<GameObject> debrisPrefab;      // scene data: scattered by burning props
    Handle<GameObject> aheadPropPrefab;   // scene data: placed ahead by growing props
    Handle<TextMesh> coinText;            // scene data: shows `coinDisplay`
    Handle<RunPlayer> player;             // found by the start routine
    Handle<TutorialHints> tutorialHints;  // found by the start routine
    bool reducedDetail = false;           // false in every run
    bool highDetailDevice = false;        // device generations 12 to 14
    float sampledSpeed = 0.0f;            // the player's speed, copied by DirectorUpdate
    int coinDisplay = 0;                  // the run's coins, written every frame by the player
    bool coinsBanked = false;             // the results screen has banked this run's coins
    bool longPiecesArmed = false;
    float longPiecesTime = 0.0f;
    int longPiecesDue = 0;
    bool mirrorToggle = false;
    bool turnRunArmed = false;
    float turnRunTime = 0.0f;
    int turnRunTurns = 0;
    bool turnRunRightNext = false;
    bool turnRunStarted = false;
    bool stretchAStartDue = false;
    bool stretchAActive = false;
    int stretchAStraights = 0;
    bool stretchAArmed = false;
    float stretchATime = 0.0f;
    bool stretchBActive = false;
    int stretchBStraights = 0;
    bool stretchBStartDue = false;
    bool stretchBArmed = false;
    float stretchBTime = 0.0f;
    bool courseArmed = false;
    float courseTime = 0.0f;
    int coursePiecesLeft = 0;
    bool junctionWindow = false;         // for 4 s after a junction piece was built
    bool junctionWindowRequest = false;  // set by the road builder at every junction
    float junctionWindowEnd = 0.0f;
    int specialChance = 0;  // scene data: tile content group weights
    int narrowChance = 0;
    int wideChance = 0;
    int straightCount = 0;
    int rightTurnCount = 0;
    int leftTurnCount = 0;
    int density = 0;
    int tilesSinceSpecial = 0;
    bool zoneActive = true;  // until the start routine ends
    bool forceSpecial = false;
    bool afterSpecial = false;
    float forceSpecialEnd = 0.0f;
    bool densityStep1Done = false;
    bool densityStep2Done = false;
    bool propSpawnDue = false;
    float propSpawnInterval = 0.0f;  // scene data
    float carrierInterval = 0.0f;    // scene data
    float propSpawnTime = 15.0f;
    float carrierTime = 15.0f;
    bool trailActive = false;
    int pendingPickups = 0;       // may go below 0 while trails pay back
    float pickupInterval = 0.0f;  // scene data: seconds per pending pickup
    float pickupTime = 0.0f;
    bool hitObjectDue = false;
    float hitObjectTime = 0.0f;
    bool powerUpActive = false;
    bool carrierAllowed = false;
    // Saved upgrade levels, 0 (not bought) to 5; 1 until the start routine reads them.
    int shieldLevel = 1;
    int speedPowerUpLevel = 1;
    int magnetLevel = 1;
    int hitObjectLevel = 1;
    int coinBonusLevel = 1;
    int stageModeLevel = 1;
    int stageDistance1 = 0;
    int stageDistance2 = 0;
    int stage = 0;        // 0 at the start, 1 beyond stageDistance1, 2 beyond stageDistance2
    int deviceClass = 0;  // the HUD layout writes 2 at the start of every run
    bool introRun = false;
    int introStep = 0;
    bool eventQueued = false;
    int queuedEvent = 0;
    float lessonEndTime = 0.0f;
    bool resumeHintShown = false;
    // A crash in the intro run has started the one reload of RunScene; later intro instances end.
    bool introReloadStarted = false;

    static constexpr int kTargetFrameRate = 60;
    static constexpr float kTickInterval = 0.02f;  // seconds between Tick calls
    static constexpr float kTickDelay = 1.5f;      // after the start routine's second frame
    static constexpr float kJunctionWindowLength = 4.0f;
    static constexpr int kIntroDone = 6;  // RunIntroStep once the lessons are done
    // The intro form: the run stands at distance 0 at this speed, with little special content.
    static constexpr float kIntroSpeed = 28.0f;
    static constexpr int kIntroDensity = -10;
    static constexpr float kIntroReloadDelay = 1.5f;  // seconds from the crash to the reload
    static constexpr int kLessonRunning = 10;         // introStep: all events queued
    static constexpr int kQueuedLeftTurn = 5;         // queued kinds the road builder takes
    static constexpr int kQueuedRightTurn = 6;

    // forceSpecial for the next 3 s (road builder, at turns and junctions).
    void ForceSpecialContent();
    // Starts TrailCooldownRoutine on the director, so it outlives the trail that asked.
    void StartTrailCooldown();
    // A carrier was placed: no further one until carrierInterval + 2..7 s from now.
    void CarrierSpawned();
    // Per-frame message from the first frame: turns game time and the player's distance into
    // road events (turn runs, courses, long pieces, stretches A and B), hit objects, the stage,
    // pending pickups, prop and carrier permissions and density; unblocks the turn counters and
    // ends forced special content.
    void DirectorUpdate();
    // The queued scripted event (clearing the queue), or 0 when none is queued.
    int TakePendingEvent();
    // True the first time a content fault named `what` is reported in this run, so the road's
    // tiles log a fault of their scene data once, not once per tile.
    bool FirstContentFault(std::string_view what);
    // A new scripted intro routine bound to the director.
    Routine StartDirectorEvent();
    // Called by name every kTickInterval: junction window, coin text, intro routine start.
    void Tick();
    // Start message: returns DirectorStartRoutine.
    Routine DirectorStart();

    Routine DirectorStartRoutine();
    Routine TrailCooldownRoutine();
    // One instance of the intro sequence: holds the intro form, reloads the scene once after a
    // crash, starts lessons, plays the lesson table and ends lessons (saving RunIntroStep).
    Routine DirectorEventRoutine();

    // The stage distances of a stage mode 0..5; {0, 0} outside.
    struct StageDistances {
        int first;
        int second;
    };
    static StageDistances StageDistancesFor(int stageMode);
    // Seconds the trail cooldown waits at a sampled speed.
    static float TrailCooldownFor(float speed);

private:
    // Stretch A or B is being built or due to open.
    bool StretchUnderWay() const;
    // The one-slot intro queue: overwrites an event nobody took.
    void QueueEvent(int kind);
    // Starts tutorial step `stepId` as a routine of the director.
    void ShowHint(int stepId);
    std::set<std::string, std::less<>> contentFaults_;
    void SwitchAudioOn(GameObject* object, bool play);
};

}  // namespace sb
