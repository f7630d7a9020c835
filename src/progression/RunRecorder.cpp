/*
 * Copies a finished run's values out of the run scene and merges them into the stored records and
 * mission statistics. RecordRun first fills the last* fields from the tracker and the player, then
 * works from those fields alone, so they stay readable after the run scene is gone. The start
 * message keeps a single recorder alive across scenes, and a handle to the last tracker keeps one
 * run from being counted twice.
 */
#include "progression/RunRecorder.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "progression/MissionWindow.h"
#include "progression/ScoreAndAchievements.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"
#include "world/RunPlayer.h"

namespace sb {
namespace {

// Adds a run's five values to one set of statistics (keys in stat-base order).
void AddStatistics(PrefAccess& prefs, Prefs& store, const std::array<PrefKey, 5>& stats,
                   const RunRecorder& run) {
    // The score sum is taken in double precision and cut toward zero, saturating.
    const double scoreSum = static_cast<double>(store.GetInt(stats[0])) + run.lastScore;
    prefs.SetInt(stats[0], Mathf::SaturateToInt(scoreSum));
    prefs.Add(stats[1], run.lastDistance);
    prefs.Add(stats[2], run.lastCoins);
    prefs.Add(stats[3], run.lastCoinPickups);
    prefs.Add(stats[4], run.lastPowerUpPickups);
}

}  // namespace

bool RunRecorder::MissionWindowCheck() {
    // Uses the same MissionWindow test as ScoreAndAchievements::TwelveHoursPassed, so recording
    // and evaluation apply one rule for the daily window.
    return MissionWindow::DailyOpen(PrefAccess(prefs()), clock().Now());
}

void RunRecorder::PersistAcrossScenes() {
    for (RunRecorder* other : scene().FindObjectsOfType<RunRecorder>()) {
        // Only a recorder already marked persistent wins. Of two fresh ones, the first to start
        // marks itself and the second then removes its whole object.
        if (other != this && other->persistent_) {
            scene().Destroy(&gameObject());
            return;
        }
    }
    persistent_ = true;
    scene().DontDestroyOnLoad(gameObject());
}

void RunRecorder::RecordRun() {
    GameObject* trackerObject = scene().Find(ids::ScoreTrackerObject);
    auto* tracker = trackerObject ? trackerObject->GetComponent<ScoreAndAchievements>() : nullptr;
    GameObject* playerObject = scene().Find(ids::PlayerObject);
    auto* player = playerObject ? playerObject->GetComponent<RunPlayer>() : nullptr;
    if (!tracker || !player) {
        log().Error("{}: RecordRun needs {} and {} in the run scene", gameObject().name,
                    ids::ScoreTrackerObject, ids::PlayerObject);
        return;
    }
    // A new run scene brings its own tracker, so its run passes this test.
    if (recordedTracker_ == tracker) {
        log().Info("{}: this run was recorded already", gameObject().name);
        return;
    }
    // Set only after both objects were found, so a call that failed above can be repeated.
    recordedTracker_ = tracker;

    // A distance of 999.8 is recorded as 999.
    lastDistance = Mathf::FloorToInt(tracker->distance);
    const RunPlayer::Counters counters = player->ReadCounters();
    lastCoins = counters.coins;
    lastScore = tracker->score;
    lastMultiplier = tracker->multiplierAfterRun;
    lastCoinPickups = counters.coinPickups;
    lastPowerUpPickups = counters.powerUpPickups;

    PrefAccess prefs(this->prefs());
    if (prefs.GetInt(keys::BestDistance) < lastDistance)
        prefs.SetInt(keys::BestDistance, lastDistance);
    // The comparison keeps the fraction but the stored best does not: a score of 1234.7 is stored
    // as 1234. Equal distances or coins write nothing.
    if (static_cast<float>(prefs.GetInt(keys::BestScore)) < lastScore)
        prefs.SetInt(keys::BestScore, Mathf::TruncToInt(lastScore));
    if (prefs.GetInt(keys::BestCoins) < lastCoins) prefs.SetInt(keys::BestCoins, lastCoins);

    // The totals have to be written before the evaluation runs, because its total-distance
    // achievement reads TotalDistance from the store.
    prefs.Add(keys::TotalDistance, lastDistance);
    prefs.Add(keys::RunsPlayed, 1);
    prefs.Add(keys::TotalCoins, lastCoins);

    // The evaluation that follows computes the multiplier after the run and writes it here and
    // to LastScoreMultiplier before its save; a run evaluated already has it now.
    if (lastMultiplier >= ScoreAndAchievements::kBaseMultiplier)
        prefs.SetInt(keys::LastScoreMultiplier, lastMultiplier);

    // Daily statistics grow only while the daily window is open; weekly ones grow with every
    // recorded run. Both read the last* fields through *this, so these must be filled by now.
    if (MissionWindowCheck()) AddStatistics(prefs, this->prefs(), keys::DailyStats, *this);
    AddStatistics(prefs, this->prefs(), keys::WeeklyStats, *this);
    log().Info("Run recorded: distance {}, coins {}, score {}", lastDistance, lastCoins, lastScore);
}

SB_REGISTER_COMPONENT(RunRecorder) {
    using R = RunRecorder;
    t.Field("lastDistance", &R::lastDistance);
    t.Field("lastCoins", &R::lastCoins);
    t.Field("lastScore", &R::lastScore);
    t.Field("lastMultiplier", &R::lastMultiplier);
    t.Field("lastCoinPickups", &R::lastCoinPickups);
    t.Field("lastPowerUpPickups", &R::lastPowerUpPickups);
    t.Field("loadPostRunScene", &R::loadPostRunScene);
    t.ReadOnly("persistent", &R::persistent);
    t.Start(&R::PersistAcrossScenes);
    t.Method("RecordRun", &R::RecordRun);
}

}  // namespace sb
