#pragma once
// Every preference key the game reads or writes: text, type, range and range rule (PrefKey.h).
// Absent keys read 0, 0.0 or the empty text. Booleans are ints 0 and 1. Writes are seen at once
// and reach the file at the next explicit save (or an orderly quit); the game saves explicitly
// after the end-of-run achievement evaluation, the score tracker's start when its scene flag asks
// for it, each shop purchase, the shop's start after clearing ShopPassThroughFlag, each sound or
// music toggle, and each coin-pack credit.
//
// Key texts are the identifiers' own names, except the ten mission statistics, whose text is a
// stat base followed by a suffix (the mission table names statistics by their base). Key texts
// are built only by the helpers below: no call site spells a key by hand.
#include <array>
#include <span>
#include <string>
#include <string_view>

#include "shared/PrefKey.h"
#include "shared/PrefKeyFamily.h"

namespace sb::keys {

inline constexpr int32_t kMax = PrefKey::kIntMax;
using enum PrefType;
using enum PrefRangeRule;

// --- settings, start-up and prompts ----------------------------------------------------------
// 1 sound effects on, 0 off; the first start writes 1.
inline constexpr PrefKey SoundEnabled{"SoundEnabled", Int, 0, 1};
// 1 music on, 0 off; the first start writes 1.
inline constexpr PrefKey MusicEnabled{"MusicEnabled", Int, 0, 1};
// App starts; every start writes the stored value + 1 (saturating).
inline constexpr PrefKey LaunchCount{"LaunchCount", Int, 0, kMax, Clamp};
// 1 once the first start has written the first-run defaults.
inline constexpr PrefKey FirstRunDone{"FirstRunDone", Int, 0, 1};
// 1 once the player opened the external link from the menu prompt.
inline constexpr PrefKey LinkPromptAccepted{"LinkPromptAccepted", Int, 0, 1};
// Menu visits counted while the link prompt is pending.
inline constexpr PrefKey LinkPromptMenuVisits{"LinkPromptMenuVisits", Int, 0, kMax, Clamp};
// Visits of the run loading screen, counted up to 3.
inline constexpr PrefKey RunLoadingVisits{"RunLoadingVisits", Int, 0, 3, Clamp};
// Progress of the scripted intro runs; 6 means done.
inline constexpr PrefKey RunIntroStep{"RunIntroStep", Int, 0, 6, Clamp};

// --- scene-flow flags ------------------------------------------------------------------------
// 1: the missions scene was opened from the menu's missions action.
inline constexpr PrefKey MissionsPageRequest{"MissionsPageRequest", Int, 0, 1};
// 1: the player left the run scene for the menu-return scene.
inline constexpr PrefKey LeftRunSceneFlag{"LeftRunSceneFlag", Int, 0, 1};
// 1: the next shop start skips building the vehicle preview.
inline constexpr PrefKey ShopPassThroughFlag{"ShopPassThroughFlag", Int, 0, 1};

// --- economy and shop ------------------------------------------------------------------------
// Coins the player owns; never below 0.
inline constexpr PrefKey CoinBalance{"CoinBalance", Int, 0, kMax, Clamp};
// Store transaction ids already credited to CoinBalance, comma-separated, the newest last; kept
// short (the store never delivers a finished id again, so only the latest can still come back).
inline constexpr PrefKey CreditedTransactions{"CreditedTransactions", Text};
inline constexpr int kVehicleCount = 16;
inline constexpr int kFirstRunVehicle = 6;
// Index of the vehicle the player drives; a stored value outside 0..15 loads vehicle 6.
inline constexpr PrefKey SelectedVehicleIndex{"SelectedVehicleIndex", Int,      0,
                                              kVehicleCount - 1,      Fallback, kFirstRunVehicle};
// Saved second chances (the first start writes 3) and start boosts of both kinds.
inline constexpr PrefKey SecondChanceCount{"SecondChanceCount", Int, 0, kMax, Clamp};
inline constexpr PrefKey ShortBoostCount{"ShortBoostCount", Int, 0, kMax, Clamp};
inline constexpr PrefKey LongBoostCount{"LongBoostCount", Int, 0, kMax, Clamp};
// The six upgrade levels, 0 (not bought) to 5 (the most the shop sells).
inline constexpr int kMaxUpgradeLevel = 5;
inline constexpr PrefKey SpeedPowerUpLevel{"SpeedPowerUpLevel", Int, 0, kMaxUpgradeLevel, Clamp};
inline constexpr PrefKey ShieldLevel{"ShieldLevel", Int, 0, kMaxUpgradeLevel, Clamp};
inline constexpr PrefKey MagnetLevel{"MagnetLevel", Int, 0, kMaxUpgradeLevel, Clamp};
inline constexpr PrefKey CoinBonusLevel{"CoinBonusLevel", Int, 0, kMaxUpgradeLevel, Clamp};
inline constexpr PrefKey HitObjectLevel{"HitObjectLevel", Int, 0, kMaxUpgradeLevel, Clamp};
inline constexpr PrefKey StageModeLevel{"StageModeLevel", Int, 0, kMaxUpgradeLevel, Clamp};
inline constexpr std::array<PrefKey, 6> UpgradeLevels{
    SpeedPowerUpLevel, ShieldLevel, MagnetLevel, CoinBonusLevel, HitObjectLevel, StageModeLevel};
// VehicleOwned00 .. VehicleOwned15: 1 when the vehicle with that index is owned.
inline constexpr PrefKeyFamily VehicleOwned{{"VehicleOwned", Int, 0, 1}, 0, kVehicleCount - 1, 2};
std::string VehicleOwnedKey(int vehicleIndex);

// --- records (written at every run end) ------------------------------------------------------
inline constexpr PrefKey BestDistance{"BestDistance", Int, 0, kMax, Clamp};
inline constexpr PrefKey BestScore{"BestScore", Int, 0, kMax, Clamp};
inline constexpr PrefKey BestCoins{"BestCoins", Int, 0, kMax, Clamp};
inline constexpr PrefKey TotalDistance{"TotalDistance", Int, 0, kMax, Clamp};
inline constexpr PrefKey TotalCoins{"TotalCoins", Int, 0, kMax, Clamp};
inline constexpr PrefKey RunsPlayed{"RunsPlayed", Int, 0, kMax, Clamp};
// The score multiplier after the last run: 10 + earned achievements.
inline constexpr PrefKey LastScoreMultiplier{"LastScoreMultiplier", Int, 10, 41};
// The total distance as a float, read at every run start.
inline constexpr PrefKey TotalDistanceFloat{"TotalDistanceFloat", Float};

// --- achievements: 1 once earned, by item number 0..30 ---------------------------------------
inline constexpr PrefKey AchDistance500{"AchDistance500", Int, 0, 1};
inline constexpr PrefKey AchCoins100{"AchCoins100", Int, 0, 1};
inline constexpr PrefKey AchScore2{"AchScore2", Int, 0, 1};
inline constexpr PrefKey AchDistance1500{"AchDistance1500", Int, 0, 1};
inline constexpr PrefKey AchNoCoins500{"AchNoCoins500", Int, 0, 1};
inline constexpr PrefKey AchCoins250{"AchCoins250", Int, 0, 1};
inline constexpr PrefKey AchScore50k{"AchScore50k", Int, 0, 1};
inline constexpr PrefKey AchStreakFlag{"AchStreakFlag", Int, 0, 1};
inline constexpr PrefKey AchAllUpgradesBought{"AchAllUpgradesBought", Int, 0, 1};
inline constexpr PrefKey AchCoins500{"AchCoins500", Int, 0, 1};
inline constexpr PrefKey AchCoinPickup1{"AchCoinPickup1", Int, 0, 1};
inline constexpr PrefKey AchPickupsInPowerUp40{"AchPickupsInPowerUp40", Int, 0, 1};
inline constexpr PrefKey AchJumps50{"AchJumps50", Int, 0, 1};
inline constexpr PrefKey AchShieldPickups3{"AchShieldPickups3", Int, 0, 1};
inline constexpr PrefKey AchSceneFlag{"AchSceneFlag", Int, 0, 1};
inline constexpr PrefKey AchRevive1{"AchRevive1", Int, 0, 1};
inline constexpr PrefKey AchCrashedPickups3{"AchCrashedPickups3", Int, 0, 1};
inline constexpr PrefKey AchDistance3000{"AchDistance3000", Int, 0, 1};
inline constexpr PrefKey AchScore100k{"AchScore100k", Int, 0, 1};
inline constexpr PrefKey AchNoCoins1000{"AchNoCoins1000", Int, 0, 1};
inline constexpr PrefKey AchRevive2{"AchRevive2", Int, 0, 1};
inline constexpr PrefKey AchScore250k{"AchScore250k", Int, 0, 1};
inline constexpr PrefKey AchCoins1000{"AchCoins1000", Int, 0, 1};
inline constexpr PrefKey AchAllUpgradesMax{"AchAllUpgradesMax", Int, 0, 1};
inline constexpr PrefKey AchDistance6000{"AchDistance6000", Int, 0, 1};
inline constexpr PrefKey AchVehicles3{"AchVehicles3", Int, 0, 1};
inline constexpr PrefKey AchTotalDistance{"AchTotalDistance", Int, 0, 1};
inline constexpr PrefKey AchScore1m{"AchScore1m", Int, 0, 1};
inline constexpr PrefKey AchVehicles14{"AchVehicles14", Int, 0, 1};
inline constexpr PrefKey AchScore2500k{"AchScore2500k", Int, 0, 1};
inline constexpr PrefKey AchScore5m{"AchScore5m", Int, 0, 1};
inline constexpr std::array<PrefKey, 31> Achievements{
    AchDistance500, AchCoins100,           AchScore2,       AchDistance1500,      AchNoCoins500,
    AchCoins250,    AchScore50k,           AchStreakFlag,   AchAllUpgradesBought, AchCoins500,
    AchCoinPickup1, AchPickupsInPowerUp40, AchJumps50,      AchShieldPickups3,    AchSceneFlag,
    AchRevive1,     AchCrashedPickups3,    AchDistance3000, AchScore100k,         AchNoCoins1000,
    AchRevive2,     AchScore250k,          AchCoins1000,    AchAllUpgradesMax,    AchDistance6000,
    AchVehicles3,   AchTotalDistance,      AchScore1m,      AchVehicles14,        AchScore2500k,
    AchScore5m};

// --- missions ----------------------------------------------------------------------------------
// Local date-times in the stored text form (DateTime::ToStoredString), empty while absent.
inline constexpr PrefKey DailyMissionsDate{"DailyMissionsDate", Text};
inline constexpr PrefKey WeeklyMissionsDate{"WeeklyMissionsDate", Text};
// The open daily mission of the set, 1..5.
inline constexpr int kDailySlots = 5;
inline constexpr int kWeeklySlots = 3;
inline constexpr int kMissionDays = 14;
inline constexpr PrefKey DailyMissionStep{"DailyMissionStep", Int, 1, kDailySlots, Clamp};
// The first mission day 1..14 not yet done; 0 when all are done.
inline constexpr PrefKey MissionDay{"MissionDay", Int, 0, kMissionDays, Clamp};
// MissionDayDone + day 1..14: 1 when a complete daily set was finished on that day.
inline constexpr PrefKeyFamily MissionDayDone{{"MissionDayDone", Int, 0, 1}, 1, kMissionDays};
// Mission-table rows (1 .. row count - 1; the table's size is known to its readers) and targets.
inline constexpr PrefKeyFamily DailyMissionRow{{"DailyMissionRow", Int, 1, kMax}, 1, kDailySlots};
inline constexpr PrefKeyFamily DailyMissionTarget{
    {"DailyMissionTarget", Int, 0, kMax}, 1, kDailySlots};
inline constexpr PrefKeyFamily WeeklyMissionRow{
    {"WeeklyMissionRow", Int, 1, kMax}, 1, kWeeklySlots};
inline constexpr PrefKeyFamily WeeklyMissionTarget{
    {"WeeklyMissionTarget", Int, 0, kMax}, 1, kWeeklySlots};
// 1 once the reward of the weekly slot was paid.
inline constexpr PrefKeyFamily WeeklyMissionPaid{{"WeeklyMissionPaid", Int, 0, 1}, 1, kWeeklySlots};
std::string MissionDayDoneKey(int day);
std::string DailyMissionRowKey(int slot);
std::string DailyMissionTargetKey(int slot);
std::string WeeklyMissionRowKey(int slot);
std::string WeeklyMissionTargetKey(int slot);
std::string WeeklyMissionPaidKey(int slot);
// The same texts as WeeklyMissionPaid + 1, 2, 3, for the reader that names them directly.
inline constexpr PrefKey WeeklyMissionPaid1{"WeeklyMissionPaid1", Int, 0, 1};
inline constexpr PrefKey WeeklyMissionPaid2{"WeeklyMissionPaid2", Int, 0, 1};
inline constexpr PrefKey WeeklyMissionPaid3{"WeeklyMissionPaid3", Int, 0, 1};

// Mission statistics: stat base + suffix. The bases are field 1 of the mission table's rows.
inline constexpr std::string_view StatBaseScore = "Score";
inline constexpr std::string_view StatBaseDistance = "Distance";
inline constexpr std::string_view StatBaseCoins = "Coins";
inline constexpr std::string_view StatBaseCoinPickups = "CoinPickups";
inline constexpr std::string_view StatBasePowerUpPickups = "PowerUpPickups";
inline constexpr std::array<std::string_view, 5> StatBases{
    StatBaseScore, StatBaseDistance, StatBaseCoins, StatBaseCoinPickups, StatBasePowerUpPickups};
inline constexpr std::string_view DailyStatSuffix = "DailyStat";
inline constexpr std::string_view WeeklyStatSuffix = "WeeklyStat";
std::string DailyStatKey(std::string_view statBase);
std::string WeeklyStatKey(std::string_view statBase);
// Sums over the runs recorded while the daily mission was open / since the weekly pick.
inline constexpr PrefKey DailyStatScore{"ScoreDailyStat", Int, 0, kMax};
inline constexpr PrefKey DailyStatDistance{"DistanceDailyStat", Int, 0, kMax};
inline constexpr PrefKey DailyStatCoins{"CoinsDailyStat", Int, 0, kMax};
inline constexpr PrefKey DailyStatCoinPickups{"CoinPickupsDailyStat", Int, 0, kMax};
inline constexpr PrefKey DailyStatPowerUpPickups{"PowerUpPickupsDailyStat", Int, 0, kMax};
inline constexpr PrefKey WeeklyStatScore{"ScoreWeeklyStat", Int, 0, kMax};
inline constexpr PrefKey WeeklyStatDistance{"DistanceWeeklyStat", Int, 0, kMax};
inline constexpr PrefKey WeeklyStatCoins{"CoinsWeeklyStat", Int, 0, kMax};
inline constexpr PrefKey WeeklyStatCoinPickups{"CoinPickupsWeeklyStat", Int, 0, kMax};
inline constexpr PrefKey WeeklyStatPowerUpPickups{"PowerUpPickupsWeeklyStat", Int, 0, kMax};
// In stat-base order.
inline constexpr std::array<PrefKey, 5> DailyStats{DailyStatScore, DailyStatDistance,
                                                   DailyStatCoins, DailyStatCoinPickups,
                                                   DailyStatPowerUpPickups};
inline constexpr std::array<PrefKey, 5> WeeklyStats{WeeklyStatScore, WeeklyStatDistance,
                                                    WeeklyStatCoins, WeeklyStatCoinPickups,
                                                    WeeklyStatPowerUpPickups};

// --- vehicle decorations ---------------------------------------------------------------------
inline constexpr PrefKey DecorationToggleA{"DecorationToggleA", Int, 0, 1};
inline constexpr PrefKey DecorationToggleB{"DecorationToggleB", Int, 0, 1};
inline constexpr PrefKey DecorationPanelSeen{"DecorationPanelSeen", Int, 0, 1};

// --- the whole table ---------------------------------------------------------------------------
// Every key with a fixed text (family members excluded), in the order above.
std::span<const PrefKey* const> FixedKeys();
// Every key family.
std::span<const PrefKeyFamily* const> Families();

}  // namespace sb::keys
