/*
 * Checks how PrefAccess reads and writes a Prefs store. Each test puts raw values in through the
 * store and reads them back through the accessor, or the other way round, so both ends of a
 * conversion are visible. Out-of-range numbers are corrected on reading only, sums stop at the
 * 32-bit limits, and dates travel as text that has to parse exactly.
 */
#include "shared/PrefAccess.h"

#include <cstdint>
#include <limits>

#include <gtest/gtest.h>

#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

class PrefAccessTest : public ::testing::Test {
protected:
    // Declaration order matters: the store is built from the log and the accessor from the store,
    // and members are constructed in this order.
    Log log;
    Prefs store{log};
    PrefAccess prefs{store};
};

// One raw value put in the store and the value a checked read of that key has to give.
struct CheckedCase {
    PrefKey key;
    int32_t stored;
    int32_t reads;
};

// Correction depends on the key. Most numbers move to the nearest bound, so a shield level of 9
// reads 5 and a mission step of 0 reads 1. A vehicle index outside 0 to 15 reads 6 instead,
// whichever side it misses on.
TEST_F(PrefAccessTest, CheckedReadsApplyTheKeysRangeWithoutRewriting) {
    const CheckedCase cases[] = {
        {keys::SelectedVehicleIndex, 0, 0},
        {keys::SelectedVehicleIndex, 15, 15},
        {keys::SelectedVehicleIndex, 16, 6},
        {keys::SelectedVehicleIndex, -1, 6},
        {keys::SelectedVehicleIndex, kMax, 6},
        {keys::ShieldLevel, 3, 3},
        {keys::ShieldLevel, 9, 5},
        {keys::StageModeLevel, -4, 0},
        {keys::CoinBalance, -250, 0},
        {keys::SecondChanceCount, kMin, 0},
        {keys::DailyMissionStep, 0, 1},
        {keys::DailyMissionStep, 6, 5},
        {keys::MissionDay, 15, 14},
        {keys::RunIntroStep, 7, 6},
        {keys::SoundEnabled, 5, 5},  // a flag: its readers compare it
    };
    for (const auto& c : cases) {
        store.SetInt(c.key, c.stored);
        EXPECT_EQ(prefs.GetChecked(c.key), c.reads) << c.key.name << " stored " << c.stored;
        // The raw value is read again to prove that the checked read did not write its corrected
        // number back.
        EXPECT_EQ(store.GetInt(c.key), c.stored) << c.key.name;
    }
    store.SetInt(keys::SelectedVehicleIndex, 22);
    EXPECT_EQ(prefs.SelectedVehicleIndex(), 6);
    store.SetInt(keys::MagnetLevel, 12);
    EXPECT_EQ(prefs.UpgradeLevel(keys::MagnetLevel), 5);
    store.SetInt(keys::CoinBalance, -1);
    EXPECT_EQ(prefs.CoinBalance(), 0);
}

TEST_F(PrefAccessTest, AbsentKeysReadTheirTypesZero) {
    EXPECT_EQ(prefs.GetInt(keys::CoinBalance), 0);
    EXPECT_EQ(prefs.SelectedVehicleIndex(), 0);
    EXPECT_EQ(prefs.GetFloat(keys::TotalDistanceFloat), 0.0f);
    EXPECT_EQ(prefs.GetText(keys::DailyMissionsDate), "");
    EXPECT_FALSE(prefs.GetDate(keys::WeeklyMissionsDate).has_value());
}

// Adding 200000 to a balance five below the maximum would overflow a signed 32-bit integer; the
// sum stops at the limit, and that is what gets stored.
TEST_F(PrefAccessTest, SumsSaturateAtThe32BitRange) {
    store.SetInt(keys::CoinBalance, kMax - 5);
    EXPECT_EQ(prefs.Add(keys::CoinBalance, 200000), kMax);
    EXPECT_EQ(store.GetInt(keys::CoinBalance), kMax);
    store.SetInt(keys::TotalDistance, kMin + 1);
    EXPECT_EQ(prefs.Add(keys::TotalDistance, -10), kMin);
    // The built key and the named constant are the same entry, so 7 and then 3 make 10.
    EXPECT_EQ(prefs.Add(keys::DailyStatKey(keys::StatBaseCoins), 7), 7);
    EXPECT_EQ(prefs.Add(keys::DailyStatCoins, 3), 10);
    EXPECT_EQ(prefs.Add(keys::MissionDayDone, 4, 1), 1);
    EXPECT_EQ(store.GetInt("MissionDayDone4"), 1);
}

TEST_F(PrefAccessTest, VehicleOwnershipByIndex) {
    prefs.SetInt(keys::VehicleOwned, 6, 1);
    EXPECT_TRUE(prefs.VehicleOwned(6));
    EXPECT_FALSE(prefs.VehicleOwned(5));
    // The flag is really set under this text, so a false answer for 16 comes from the index range
    // and not from a missing key.
    store.SetInt("VehicleOwned16", 1);
    EXPECT_FALSE(prefs.VehicleOwned(16));
    EXPECT_FALSE(prefs.VehicleOwned(-1));
}

TEST_F(PrefAccessTest, DatesRoundTripToWholeSeconds) {
    // The 900 milliseconds are dropped, not rounded: the text ends in 15 seconds, and the date
    // read back equals one built without them.
    auto when = DateTime::FromParts(2026, 12, 21, 10, 30, 15, 900);
    ASSERT_TRUE(when.has_value());
    prefs.SetDate(keys::DailyMissionsDate, *when);
    EXPECT_EQ(store.GetString(keys::DailyMissionsDate), "2026-12-21 10:30:15");
    auto back = prefs.GetDate(keys::DailyMissionsDate);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(*back, *DateTime::FromParts(2026, 12, 21, 10, 30, 15));
}

TEST_F(PrefAccessTest, MalformedDatesReadAsNoDate) {
    for (const char* text : {"", "yesterday", "2026-13-01 00:00:00", "2026-12-21 21:17:56.5",
                             "21/12/2026 21:17:56", "2026-12-21"}) {
        store.SetString(keys::WeeklyMissionsDate, text);
        EXPECT_FALSE(prefs.GetDate(keys::WeeklyMissionsDate).has_value()) << text;
    }
    store.SetInt(keys::DailyMissionsDate, 5);  // a value of the wrong type
    EXPECT_FALSE(prefs.GetDate(keys::DailyMissionsDate).has_value());
}

}  // namespace
}  // namespace sb
