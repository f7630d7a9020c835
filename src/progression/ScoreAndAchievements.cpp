/*
 * Keeps the score during a run and decides which achievements and missions the run has reached.
 * InitTracker finds the player and raises the multiplier by the achievements already earned;
 * ScoreUpdate then refreshes coins, distance and score each frame. EvaluateAchievements runs once
 * at the end, after RunRecorder::RecordRun has added the run to the stored statistics it reads.
 * Grants from either path go through Grant, whose stored flag makes each achievement a one-time
 * event. The evaluation ends with the new multiplier and a save.
 */
#include "progression/ScoreAndAchievements.h"

#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/TextFormat.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WallClock.h"
#include "platform/prefs/Prefs.h"
#include "progression/MissionWindow.h"
#include "progression/RunRecorder.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"
#include "world/RunPlayer.h"

namespace sb {
namespace {

// Item numbers of the achievements.
enum Item : int {
    // Each value indexes both keys::Achievements and achievementItems, so renumbering ties an
    // achievement to another stored flag and another scene item.
    kDistance500 = 0,
    kCoins100 = 1,
    kScore2 = 2,
    kDistance1500 = 3,
    // This one and kNoCoins1000 are granted by ScoreUpdate during the run and are therefore absent
    // from kEvaluationOrder.
    kNoCoins500 = 4,
    kCoins250 = 5,
    kScore50k = 6,
    kStreakFlag = 7,
    kAllUpgradesBought = 8,
    kCoins500 = 9,
    kCoinPickup1 = 10,
    kPickupsInPowerUp40 = 11,
    kJumps50 = 12,
    kShieldPickups3 = 13,
    kSceneFlag = 14,
    kRevive1 = 15,
    kCrashedPickups3 = 16,
    kDistance3000 = 17,
    kScore100k = 18,
    kNoCoins1000 = 19,
    kRevive2 = 20,
    kScore250k = 21,
    kCoins1000 = 22,
    kAllUpgradesMax = 23,
    kDistance6000 = 24,
    kVehicles3 = 25,
    kTotalDistance = 26,
    kScore1m = 27,
    kVehicles14 = 28,
    kScore2500k = 29,
    kScore5m = 30,
};

// The end-of-run test order; it is the order of earnedThisRun.
constexpr int kEvaluationOrder[] = {
    kTotalDistance,  kDistance500,    kDistance1500,      kDistance3000, kDistance6000,
    kCoins100,       kCoins250,       kCoins500,          kCoins1000,    kScore2,
    kScore50k,       kScore100k,      kScore250k,         kScore1m,      kScore2500k,
    kScore5m,        kStreakFlag,     kAllUpgradesBought, kCoinPickup1,  kPickupsInPowerUp40,
    kJumps50,        kShieldPickups3, kSceneFlag,         kRevive1,      kCrashedPickups3,
    kAllUpgradesMax, kRevive2,        kVehicles3,         kVehicles14};

// Upgrade levels in the order the two upgrade achievements test them.
constexpr const PrefKey* kUpgradeTestOrder[] = {&keys::SpeedPowerUpLevel, &keys::StageModeLevel,
                                                &keys::HitObjectLevel,    &keys::CoinBonusLevel,
                                                &keys::MagnetLevel,       &keys::ShieldLevel};

// A total of 42194 does not earn the achievement; 42195 does.
constexpr int32_t kMarathonDistance = 42194;  // the stored TotalDistance must exceed it
constexpr int kFewVehicles = 3;               // of VehicleOwned00..12
constexpr int kFewVehicleFlags = 13;
constexpr int kManyVehicles = 14;  // of all sixteen ownership flags

// The run's counters, all zero without a player.
struct RunCounters {
    int coinPickups = 0, bestPickupsInPowerUp = 0, jumps = 0, shieldPickups = 0, revives = 0,
        pickupsWhileCrashed = 0;
};

// Looks at flags 0 up to but not including `flags`, so 13 covers indices 0 to 12. Any non-zero
// value counts as one owned vehicle.
int OwnedVehicles(const PrefAccess& prefs, int flags) {
    int owned = 0;
    for (int i = 0; i < flags; ++i)
        owned += prefs.GetInt(keys::VehicleOwned, i) != 0 ? 1 : 0;
    return owned;
}

// One upgrade below the level is enough to fail. Level 1 asks that each was bought,
// kMaxUpgradeLevel that each is complete.
bool AllUpgradesAtLeast(const PrefAccess& prefs, int level) {
    for (const PrefKey* key : kUpgradeTestOrder)
        if (prefs.UpgradeLevel(*key) < level) return false;
    return true;
}

}  // namespace

double ScoreAndAchievements::Score(int multiplier, float distance, int coins, int bonusPoints) {
    // Each coin is worth five points, limited to the int range before the sum. With multiplier 3,
    // distance 120.5, 10 coins and 20 bonus points the result is 3 * (120.5 + 50 + 20) = 571.5.
    const int32_t coinPoints = Mathf::SaturateToInt(5.0 * static_cast<double>(coins));
    return static_cast<double>(multiplier) *
           (static_cast<double>(distance) + static_cast<double>(coinPoints) +
            static_cast<double>(bonusPoints));
}

// Counts the stored flags, so it covers achievements from earlier runs as well as those granted in
// this one.
int ScoreAndAchievements::EarnedAchievementCount() {
    PrefAccess prefs(this->prefs());
    int earned = 0;
    for (const PrefKey& key : keys::Achievements)
        earned += prefs.GetInt(key) != 0 ? 1 : 0;
    return earned;
}

void ScoreAndAchievements::InitTracker() {
    // The player and the stored total are read before the debug switches use them.
    if (GameObject* object = scene().Find(ids::PlayerObject)) {
        player = object->GetComponent<RunPlayer>();
    }
    if (!player)
        log().Error("{}: no PlayerRunController on {}", gameObject().name, ids::PlayerObject);
    PrefAccess prefs(this->prefs());
    // This is the separate float total, not the integer TotalDistance that RunRecorder adds to and
    // the achievement test reads.
    totalDistanceValue = prefs.GetFloat(keys::TotalDistanceFloat);

    if (saveDistanceOnStart) {
        log().Warning("{}: saveDistanceOnStart is on: TotalDistanceFloat is written and saved",
                      gameObject().name);
        totalDistanceValue += player ? player->ReadCounters().distance : 0.0f;
        prefs.SetFloat(keys::TotalDistanceFloat, totalDistanceValue);
        this->prefs().Save();
        saveDistanceOnStart = false;
    }
    // Cleared before the multiplier is raised below, so the erased achievements no longer count
    // towards it.
    if (resetAchievementsOnStart) {
        log().Warning("{}: resetAchievementsOnStart is on: every achievement flag is cleared",
                      gameObject().name);
        for (const PrefKey& key : keys::Achievements)
            prefs.SetInt(key, 0);
        resetAchievementsOnStart = false;
    }
    // An empty list is accepted without a warning; only a partly filled or overlong one is
    // reported.
    if (!achievementItems.empty() &&
        achievementItems.size() != static_cast<size_t>(kAchievementCount)) {
        log().Warning("{}: {} achievement items of {}; grants without an item are not listed",
                      gameObject().name, achievementItems.size(), kAchievementCount);
    }
    // Adds to the value from the scene data: 1 with four earned achievements gives 5. A grant
    // during the run does not raise it; that shows in multiplierAfterRun.
    scoreMultiplier += EarnedAchievementCount();
}

void ScoreAndAchievements::ScoreUpdate() {
    // Without a player, coins and distance keep their present values and the score is still
    // computed from them.
    if (player) {
        const RunPlayer::Counters counters = player->ReadCounters();
        coins = counters.coins;
        distance = counters.distance;
    }
    score = static_cast<float>(Score(scoreMultiplier, distance, coins, bonusPoints));
    // The text rounds up, so 571.5 reads 572, while `score` keeps its fraction for the achievement
    // tests and the recorder.
    if (scoreText) scoreText->setText(TextFormat::ToString(std::ceil(score)));

    // Tested every frame because a coin picked up later would make the condition false by the end
    // of the run. Once the flag is stored, the repeated calls return early in Grant.
    if (coins == 0 && distance > 500.0f) Grant(kNoCoins500);
    if (coins == 0 && distance > 1000.0f) Grant(kNoCoins1000);
}

void ScoreAndAchievements::Grant(int item) {
    // Guards the array index below; a number outside the range is ignored.
    if (item < 0 || item >= kAchievementCount) return;
    PrefAccess prefs(this->prefs());
    const PrefKey& key = keys::Achievements[static_cast<size_t>(item)];
    // The flag lives in the preferences, so an achievement earned in an earlier run is not granted
    // again or listed again.
    if (prefs.GetInt(key) != 0) return;
    prefs.SetInt(key, 1);
    awardGranted = true;
    // An achievement with no matching scene item gets an empty handle. Its flag is still stored,
    // but GrantPendingAward adds nothing to earnedThisRun.
    pendingAward = static_cast<size_t>(item) < achievementItems.size()
                       ? achievementItems[static_cast<size_t>(item)]
                       : Handle<GameObject>();
    GrantPendingAward();
    awardGranted = true;
    log().Info("Achievement {} earned: {}", item, key.name);
}

void ScoreAndAchievements::GrantPendingAward() {
    if (pendingAward) earnedThisRun.push_back(pendingAward);
    // Emptied after use, so another call without a new grant does not list the same item twice.
    pendingAward = Handle<GameObject>();
}

bool ScoreAndAchievements::TwelveHoursPassed() {
    return MissionWindow::DailyOpen(PrefAccess(prefs()), clock().Now());
}

void ScoreAndAchievements::EvaluateAchievements() {
    // The results routine may start more than once for a run; the later calls must not evaluate it
    // again.
    if (evaluated_) {
        log().Info("{}: this run was evaluated already", gameObject().name);
        return;
    }
    evaluated_ = true;
    missionTable_ = MissionTable::Load(content(), log());
    PrefAccess prefs(this->prefs());

    // Missions whose targets are reached: only noted here, paid by the missions list.
    if (TwelveHoursPassed()) {
        const int step = prefs.GetInt(keys::DailyMissionStep);
        log().Info("Daily mission window open, step {}", step);
        // The step is checked against the key's range before it is used to form a key. A step
        // outside it, or a row the table does not have, leaves the daily mission out.
        const MissionTable::Mission* mission =
            keys::DailyMissionRow.Contains(step)
                ? missionTable_.Row(prefs.GetInt(keys::DailyMissionRow, step))
                : nullptr;
        if (mission) {
            const int32_t target = prefs.GetInt(keys::DailyMissionTarget, step);
            const int32_t stat = this->prefs().GetInt(keys::DailyStatKey(mission->statBase));
            // Only the flag is raised here. The same holds for the weekly missions below.
            if (stat >= target) awardGranted = true;
        }
    }
    for (int slot = 1; slot <= keys::kWeeklySlots; ++slot) {
        const int32_t row = prefs.GetInt(keys::WeeklyMissionRow, slot);
        // Skips a slot with no row assigned and one whose mission was already paid, so a paid
        // mission does not raise the flag again.
        if (row <= 0 || prefs.GetInt(keys::WeeklyMissionPaid, slot) != 0) continue;
        const MissionTable::Mission* mission = missionTable_.Row(row);
        // A stored row number may have no entry in the loaded table; such a slot is passed over.
        if (!mission) continue;
        const int32_t target = prefs.GetInt(keys::WeeklyMissionTarget, slot);
        const int32_t stat = this->prefs().GetInt(keys::WeeklyStatKey(mission->statBase));
        log().Info("Weekly mission {}: {} of {}", slot, stat, target);
        if (stat >= target) awardGranted = true;
    }

    // Stays all zero without a player, so the counter achievements fail, while those on distance,
    // coins, score and stored values are still tested.
    RunCounters run;
    if (player) {
        const RunPlayer::Counters c = player->ReadCounters();
        run = {c.coinPickups, c.bestPickupsInPowerUp, c.jumps, c.shieldPickups,
               c.revives,     c.pickupsWhileCrashed};
    } else {
        log().Error("{}: no player; the run's counters read 0", gameObject().name);
    }
    // Only answers whether a condition holds; it changes nothing. Distance, coin and score limits
    // are strict, so 100 coins miss kCoins100 and 101 earn it, whereas the tests with >= accept
    // the limit itself, such as the third shield pickup.
    auto holds = [&](int item) -> bool {
        switch (item) {
            case kTotalDistance:
                return prefs.GetInt(keys::TotalDistance) > kMarathonDistance;
            case kDistance500:
                return distance > 500.0f;
            case kDistance1500:
                return distance > 1500.0f;
            case kDistance3000:
                return distance > 3000.0f;
            case kDistance6000:
                return distance > 6000.0f;
            case kCoins100:
                return coins > 100;
            case kCoins250:
                return coins > 250;
            case kCoins500:
                return coins > 500;
            case kCoins1000:
                return coins > 1000;
            case kScore2:
                return score > 2.0f;
            case kScore50k:
                return score > 50000.0f;
            case kScore100k:
                return score > 100000.0f;
            case kScore250k:
                return score > 250000.0f;
            case kScore1m:
                return score > 1000000.0f;
            case kScore2500k:
                return score > 2500000.0f;
            case kScore5m:
                return score > 5000000.0f;
            case kStreakFlag:
                return streakAwardFlag;
            case kAllUpgradesBought:
                return AllUpgradesAtLeast(prefs, 1);
            case kCoinPickup1:
                return run.coinPickups >= 1;
            case kPickupsInPowerUp40:
                return run.bestPickupsInPowerUp > 40;
            case kJumps50:
                return run.jumps > 50;
            case kShieldPickups3:
                return run.shieldPickups >= 3;
            case kSceneFlag:
                return sceneAwardFlag;
            case kRevive1:
                return run.revives >= 1;
            case kCrashedPickups3:
                return run.pickupsWhileCrashed >= 3;
            case kAllUpgradesMax:
                return AllUpgradesAtLeast(prefs, keys::kMaxUpgradeLevel);
            case kRevive2:
                return run.revives >= 2;
            case kVehicles3:
                // Three owned vehicles among the first thirteen flags are enough; the next case
                // asks for fourteen among all flags.
                return OwnedVehicles(prefs, kFewVehicleFlags) >= kFewVehicles;
            case kVehicles14:
                return OwnedVehicles(prefs, keys::kVehicleCount) >= kManyVehicles;
            default:
                return false;
        }
    };
    // One run can earn several steps of a series: a distance of 1600 grants both kDistance500 and
    // kDistance1500. Grants made during the run already stand ahead of these in earnedThisRun.
    for (int item : kEvaluationOrder)
        if (holds(item)) Grant(item);

    // The multiplier after the run is known before the save, so the save stores it.
    multiplierAfterRun = kBaseMultiplier + EarnedAchievementCount();
    prefs.SetInt(keys::LastScoreMultiplier, multiplierAfterRun);
    // RecordRun copied the tracker's multiplier before this evaluation computed it, so the
    // recorder receives the final value here.
    if (GameObject* object = scene().Find(ids::RunRecorderObject)) {
        if (auto* recorder = object->GetComponent<RunRecorder>())
            recorder->lastMultiplier = multiplierAfterRun;
    }
    // One save at the end covers the records written by RecordRun, the new achievement flags and
    // the multiplier.
    this->prefs().Save();
}

SB_REGISTER_COMPONENT(ScoreAndAchievements) {
    using S = ScoreAndAchievements;
    t.Field("player", &S::player);
    t.Field("achievementItems", &S::achievementItems);
    t.Field("pendingAward", &S::pendingAward);
    t.Field("shownItemA", &S::shownItemA);
    t.Field("shownItemB", &S::shownItemB);
    t.Field("shownItemC", &S::shownItemC);
    t.Field("scoreText", &S::scoreText);
    t.Field("earnedThisRun", &S::earnedThisRun);
    // The mission table and the evaluated mark are exposed for reading only, since
    // EvaluateAchievements alone sets them.
    t.ReadOnly("missionTable", &S::missionTableLines);
    t.Field("scoreMultiplier", &S::scoreMultiplier);
    t.Field("saveDistanceOnStart", &S::saveDistanceOnStart);
    t.Field("resetAchievementsOnStart", &S::resetAchievementsOnStart);
    t.Field("totalDistanceValue", &S::totalDistanceValue);
    t.Field("score", &S::score);
    t.Field("distance", &S::distance);
    t.Field("coins", &S::coins);
    t.Field("awardGranted", &S::awardGranted);
    t.Field("multiplierAfterRun", &S::multiplierAfterRun);
    t.Field("bonusPoints", &S::bonusPoints);
    t.Field("streakAwardFlag", &S::streakAwardFlag);
    t.Field("sceneAwardFlag", &S::sceneAwardFlag);
    t.ReadOnly("evaluated", &S::evaluated);
    t.Start(&S::InitTracker);
    t.Update(&S::ScoreUpdate);
    t.Method("EvaluateAchievements", &S::EvaluateAchievements);
    t.Method("GrantPendingAward", &S::GrantPendingAward);
}

}  // namespace sb
