#pragma once
// Turns a finished run into the stored records (bests, totals, runs played, the multiplier after
// the run) and the daily and weekly mission statistics, and keeps the run's values for the
// scenes that follow. On RunRecorderObject of the start-up scene; the object survives every
// later level load, so one recorder serves the game until it quits. A second recorder (the
// start-up scene loaded again) removes its own object at its start.
//
// The results routine calls RecordRun and then ScoreAndAchievements::EvaluateAchievements, whose
// save stores what RecordRun wrote; RecordRun itself does not save. A run scene's run is
// recorded once, however often the results routine starts.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace sb {

class ScoreAndAchievements;

class RunRecorder : public Behaviour {
public:
    // The last recorded run; 0 or false until the first RecordRun.
    int lastDistance = 0;  // whole distance, rounded down
    int lastCoins = 0;
    float lastScore = 0.0f;
    // ScoreAndAchievements::multiplierAfterRun of the run, written by its evaluation.
    int lastMultiplier = 0;
    int lastCoinPickups = 0;
    int lastPowerUpPickups = 0;
    // Scene data: the scene controller loads PostRunScene for a pending button screen only
    // while this is set.
    bool loadPostRunScene = false;

    // More than 12 hours since DailyMissionsDate (the daily mission is open); false without a
    // stored date.
    bool MissionWindowCheck();
    // Records the run of the current run scene (ScoreTrackerObject and PlayerObject). A second
    // call for the same run scene only logs.
    void RecordRun();
    // Start message: keeps this object across level loads, or removes it when another recorder
    // already does.
    void PersistAcrossScenes();

    bool persistent() const { return persistent_; }

private:
    bool persistent_ = false;
    // The tracker of the run last recorded; reads null once its scene is gone.
    Handle<ScoreAndAchievements> recordedTracker_;
};

}  // namespace sb
