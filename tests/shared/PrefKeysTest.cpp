/*
 * Pins the texts of the preference keys and of the numbered resource names. Saved values are found
 * by these texts, so a changed one would lose what is stored under it. Families build a key from a
 * number, some keys also exist as named constants, and the tests hold both forms equal and the
 * whole set free of accidental duplicates.
 */
#include "shared/PrefKeys.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

#include "shared/Identifiers.h"

namespace sb {
namespace {

struct FamilyCase {
    const PrefKeyFamily* family;
    int n;
    const char* text;
};

// Only the vehicle family pads its number to two digits: 6 gives VehicleOwned06, while day 1 gives
// MissionDayDone1.
TEST(PrefKeysTest, FamiliesBuildTheirKeyTexts) {
    const FamilyCase cases[] = {
        {&keys::VehicleOwned, 6, "VehicleOwned06"},
        {&keys::VehicleOwned, 0, "VehicleOwned00"},
        {&keys::VehicleOwned, 15, "VehicleOwned15"},
        {&keys::MissionDayDone, 1, "MissionDayDone1"},
        {&keys::MissionDayDone, 14, "MissionDayDone14"},
        {&keys::DailyMissionRow, 1, "DailyMissionRow1"},
        {&keys::DailyMissionRow, 10, "DailyMissionRow10"},  // not a padded slot 1
        {&keys::DailyMissionTarget, 5, "DailyMissionTarget5"},
        {&keys::WeeklyMissionRow, 3, "WeeklyMissionRow3"},
        {&keys::WeeklyMissionTarget, 2, "WeeklyMissionTarget2"},
        {&keys::WeeklyMissionPaid, 1, "WeeklyMissionPaid1"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.family->Key(c.n), c.text) << c.text;
    // The helper functions have to give the same texts as the families they stand for.
    EXPECT_EQ(keys::VehicleOwnedKey(6), "VehicleOwned06");
    EXPECT_EQ(keys::MissionDayDoneKey(14), "MissionDayDone14");
    EXPECT_EQ(keys::WeeklyMissionPaidKey(3), "WeeklyMissionPaid3");
}

TEST(PrefKeysTest, KeysNamedDirectlyEqualTheirBuiltForms) {
    const PrefKey paid[] = {keys::WeeklyMissionPaid1, keys::WeeklyMissionPaid2,
                            keys::WeeklyMissionPaid3};
    // Slots count from 1 and the array from 0, hence the shift by one.
    for (int slot = 1; slot <= 3; ++slot)
        EXPECT_EQ(keys::WeeklyMissionPaidKey(slot), paid[slot - 1].name);
    // The three stat arrays are matched by position, so a stat inserted or moved in one has to be
    // inserted or moved in the others.
    for (size_t i = 0; i < keys::StatBases.size(); ++i) {
        EXPECT_EQ(keys::DailyStatKey(keys::StatBases[i]), keys::DailyStats[i].name);
        EXPECT_EQ(keys::WeeklyStatKey(keys::StatBases[i]), keys::WeeklyStats[i].name);
    }
}

TEST(PrefKeysTest, EveryKeyTextIsDistinct) {
    std::set<std::string> fixed;
    for (const PrefKey* key : keys::FixedKeys()) {
        EXPECT_FALSE(key->name.empty());
        // Inserting into the set reports false for a text already there, which names the duplicate
        // in the failure message.
        EXPECT_TRUE(fixed.emplace(key->name).second) << key->name;
    }
    EXPECT_EQ(fixed.size(), keys::FixedKeys().size());
    // Family members never collide with other keys; the three paid flags are meant to.
    std::set<std::string> members;
    for (const PrefKeyFamily* family : keys::Families()) {
        // Both ends of a family's range are included.
        for (int n = family->first; n <= family->last; ++n) {
            std::string key = family->Key(n);
            // One set serves all families, so members of two different families may not share a
            // text either.
            EXPECT_TRUE(members.insert(key).second) << key;
            if (family != &keys::WeeklyMissionPaid) {
                EXPECT_EQ(fixed.count(key), 0u) << key;
            }
        }
    }
    // The set drops repeats, so this counts distinct texts: adding, removing or duplicating an
    // achievement changes what it is compared with.
    std::set<std::string_view> achievements(keys::Achievements.begin(), keys::Achievements.end());
    EXPECT_EQ(achievements.size(), 31u);
}

// Numbers out of range fall back instead of failing, and the fallback differs: vehicles outside 0
// to 15 get 06, day textures outside 1 to 14 get 01.
TEST(PrefKeysTest, NumberedResourcesFollowTheirReadersRules) {
    EXPECT_EQ(ids::VehiclePrefab(0), "VehiclePrefab00");
    EXPECT_EQ(ids::VehiclePrefab(15), "VehiclePrefab15");
    EXPECT_EQ(ids::VehiclePrefab(16), "VehiclePrefab06");
    EXPECT_EQ(ids::VehiclePrefab(-1), "VehiclePrefab06");
    EXPECT_EQ(ids::DayTextureA(14), "DayTextureA14");
    EXPECT_EQ(ids::DayTextureB(9), "DayTextureB09");
    EXPECT_EQ(ids::DayTextureA(0), "DayTextureA01");
    EXPECT_EQ(ids::DayTextureB(15), "DayTextureB01");
}

}  // namespace
}  // namespace sb
