#pragma once
// Keys formed from a prefix and a number ("DailyMissionRow" + 3 is "DailyMissionRow3"). `digits`
// is the least number of digits written: 1 writes the plain decimal text without leading zeros,
// 2 pads to two ("VehicleOwned" + 6 is "VehicleOwned06"). Every member shares `value`'s type and
// range; `value.name` is the prefix.
#include <string>

#include "shared/PrefKey.h"

namespace sb {

struct PrefKeyFamily {
    PrefKey value;
    int first = 1;  // the family's numbers, both ends included
    int last = 1;
    int digits = 1;

    constexpr bool Contains(int n) const { return n >= first && n <= last; }
    // The key text of member `n`. Numbers outside the family are formatted the same way; callers
    // that take `n` from stored data check Contains first.
    std::string Key(int n) const;
};

}  // namespace sb
