#pragma once
// The run's score tracker and the 31 achievements, on ScoreTrackerObject of RunScene. One run
// per load of the scene: a new run creates the component anew (multiplier 10, no bonus points,
// nothing earned this run).
//
// Score, every frame: scoreMultiplier × (distance + 5 × coins + bonusPoints), where the
// multiplier is 10 + the achievements earned before this run started. An achievement earned in
// the run counts from the next run (multiplierAfterRun already counts it).
//
// Achievements: item number k (0..30) has the flag key keys::Achievements[k] (1 once earned).
// Items 4 and 19 (a long distance without any coin) are granted during the run; the others by
// EvaluateAchievements, which the results routine calls once at the end of the run, right after
// RunRecorder::RecordRun, and which makes the end-of-run save. The flags are counted by key;
// `achievementItems` (the scene objects carrying the items' texts and icons, index = item number)
// only supply what `pendingAward` and `earnedThisRun` list.
//
// Distances are the player's measure (half the world units travelled); the wall clock is the
// engine's (Engine::clock()).
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/render/TextMesh.h"
#include "progression/MissionTable.h"

namespace sb {

class RunPlayer;

class ScoreAndAchievements : public Behaviour {
public:
    static constexpr int kAchievementCount = 31;
    static constexpr int kBaseMultiplier = 10;

    // Fields in declaration order.
    Handle<RunPlayer> player;  // set at start: the controller on PlayerObject
    std::vector<Handle<GameObject>> achievementItems;  // scene data: 31 items, by item number
    Handle<GameObject> pendingAward;                   // the item being granted
    Handle<GameObject> shownItemA;                     // scene data, for the results screen
    Handle<GameObject> shownItemB;
    Handle<GameObject> shownItemC;
    Handle<TextMesh> scoreText;                     // scene data: the in-run score display
    std::vector<Handle<GameObject>> earnedThisRun;  // items granted this run, in grant order
    int scoreMultiplier = kBaseMultiplier;          // this run's multiplier, counted at start
    // Debug switches, false in every shipped scene; each logs a warning when it acts.
    bool saveDistanceOnStart = false;
    bool resetAchievementsOnStart = false;
    float totalDistanceValue = 0.0f;  // TotalDistanceFloat as read at start
    float score = 0.0f;               // this run's score
    float distance = 0.0f;            // copies of the player's values, refreshed every frame
    int coins = 0;
    // Set when an achievement was granted or a mission target was reached; the results screen
    // reads and clears it.
    bool awardGranted = false;
    // 10 + earned achievements after the end-of-run evaluation; 0 until then.
    int multiplierAfterRun = 0;
    // Bonus points of this run: 50 per coin object, 100/250/500/500 per streak stage 1 to 4.
    // Only grows; never reset here.
    int bonusPoints = 0;
    bool streakAwardFlag = false;  // the final streak stage was reached this run
    bool sceneAwardFlag = false;   // the start boost was used through the boost button

    // Appends pendingAward to earnedThisRun (when it names an item) and clears it.
    void GrantPendingAward();
    // The end of the run: mission targets reached, the 29 end-of-run achievements, the
    // multiplier after the run (also LastScoreMultiplier and RunRecorder::lastMultiplier), then
    // the save. Acts once per component (once per run scene); later calls only log.
    void EvaluateAchievements();
    // More than 12 hours since DailyMissionsDate; false without a stored date.
    bool TwelveHoursPassed();
    // Per-frame message: the score, its text and the two in-run achievements.
    void ScoreUpdate();
    // Start message: finds the player, reads TotalDistanceFloat, applies the debug switches and
    // counts the earned achievements into scoreMultiplier.
    void InitTracker();

    bool evaluated() const { return evaluated_; }
    const MissionTable& missionTable() const { return missionTable_; }
    const std::vector<std::string>& missionTableLines() const { return missionTable_.lines(); }

    // The score formula: 5 × coins in 32-bit integers (saturating), the sum and the product in
    // double precision.
    static double Score(int multiplier, float distance, int coins, int bonusPoints);
    // The earned achievement flags in the store (non-zero flags), 0..31.
    int EarnedAchievementCount();
    // Grants item k unless its flag already reads non-zero.
    void Grant(int item);

private:
    bool evaluated_ = false;
    MissionTable missionTable_;
};

}  // namespace sb
