/*
 * Builds the texts of numbered and statistic keys, and offers lists of the key table to code that
 * walks it. The numbered helpers pass their argument to the matching family without a range check,
 * so keeping slots, days and indexes in range is up to the caller. Both lists hold pointers to the
 * constants in PrefKeys.h rather than copies, and are handed out as spans over static arrays,
 * which stay valid for the whole program.
 */
#include "shared/PrefKeys.h"

namespace sb::keys {

// An index of 16 would still give a text, "VehicleOwned16", that belongs to no member;
// VehicleTable::OwnershipKey checks the range before calling.
std::string VehicleOwnedKey(int vehicleIndex) {
    return VehicleOwned.Key(vehicleIndex);
}
std::string MissionDayDoneKey(int day) {
    return MissionDayDone.Key(day);
}
std::string DailyMissionRowKey(int slot) {
    return DailyMissionRow.Key(slot);
}
std::string DailyMissionTargetKey(int slot) {
    return DailyMissionTarget.Key(slot);
}
std::string WeeklyMissionRowKey(int slot) {
    return WeeklyMissionRow.Key(slot);
}
std::string WeeklyMissionTargetKey(int slot) {
    return WeeklyMissionTarget.Key(slot);
}
std::string WeeklyMissionPaidKey(int slot) {
    return WeeklyMissionPaid.Key(slot);
}

// "Coins" gives "CoinsDailyStat", the text spelled out in keys::DailyStatCoins. The two spellings
// must stay equal, or a sum added under the built key would not be seen through the fixed one. An
// unknown base is not rejected.
std::string DailyStatKey(std::string_view statBase) {
    return std::string(statBase) + std::string(DailyStatSuffix);
}

std::string WeeklyStatKey(std::string_view statBase) {
    return std::string(statBase) + std::string(WeeklyStatSuffix);
}

namespace {

// The list is written by hand: a key added to PrefKeys.h shows up in FixedKeys() only once it is
// entered here. WeeklyMissionPaid1 to 3 are also members of the WeeklyMissionPaid family, so a
// walk over both lists meets those three texts twice.
constexpr const PrefKey* kFixedKeys[] = {
    &SoundEnabled,
    &MusicEnabled,
    &LaunchCount,
    &FirstRunDone,
    &LinkPromptAccepted,
    &LinkPromptMenuVisits,
    &RunLoadingVisits,
    &RunIntroStep,
    &MissionsPageRequest,
    &LeftRunSceneFlag,
    &ShopPassThroughFlag,
    &CoinBalance,
    &SelectedVehicleIndex,
    &SecondChanceCount,
    &ShortBoostCount,
    &LongBoostCount,
    &SpeedPowerUpLevel,
    &ShieldLevel,
    &MagnetLevel,
    &CoinBonusLevel,
    &HitObjectLevel,
    &StageModeLevel,
    &BestDistance,
    &BestScore,
    &BestCoins,
    &TotalDistance,
    &TotalCoins,
    &RunsPlayed,
    &LastScoreMultiplier,
    &TotalDistanceFloat,
    &AchDistance500,
    &AchCoins100,
    &AchScore2,
    &AchDistance1500,
    &AchNoCoins500,
    &AchCoins250,
    &AchScore50k,
    &AchStreakFlag,
    &AchAllUpgradesBought,
    &AchCoins500,
    &AchCoinPickup1,
    &AchPickupsInPowerUp40,
    &AchJumps50,
    &AchShieldPickups3,
    &AchSceneFlag,
    &AchRevive1,
    &AchCrashedPickups3,
    &AchDistance3000,
    &AchScore100k,
    &AchNoCoins1000,
    &AchRevive2,
    &AchScore250k,
    &AchCoins1000,
    &AchAllUpgradesMax,
    &AchDistance6000,
    &AchVehicles3,
    &AchTotalDistance,
    &AchScore1m,
    &AchVehicles14,
    &AchScore2500k,
    &AchScore5m,
    &DailyMissionsDate,
    &WeeklyMissionsDate,
    &DailyMissionStep,
    &MissionDay,
    &WeeklyMissionPaid1,
    &WeeklyMissionPaid2,
    &WeeklyMissionPaid3,
    &DailyStatScore,
    &DailyStatDistance,
    &DailyStatCoins,
    &DailyStatCoinPickups,
    &DailyStatPowerUpPickups,
    &WeeklyStatScore,
    &WeeklyStatDistance,
    &WeeklyStatCoins,
    &WeeklyStatCoinPickups,
    &WeeklyStatPowerUpPickups,
    &DecorationToggleA,
    &DecorationToggleB,
    &DecorationPanelSeen,
};

// An entry stands for all its members; a walker gets the single texts by calling Key for each
// number from `first` to `last`.
constexpr const PrefKeyFamily* kFamilies[] = {
    &VehicleOwned,     &MissionDayDone,      &DailyMissionRow,   &DailyMissionTarget,
    &WeeklyMissionRow, &WeeklyMissionTarget, &WeeklyMissionPaid,
};

}  // namespace

std::span<const PrefKey* const> FixedKeys() {
    return kFixedKeys;
}
std::span<const PrefKeyFamily* const> Families() {
    return kFamilies;
}

}  // namespace sb::keys
