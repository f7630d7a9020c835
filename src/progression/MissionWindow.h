#pragma once
// The mission clock's rules, shared by every reader of the daily reference date R
// (DailyMissionsDate) and the weekly date W (WeeklyMissionsDate). Times are the engine's wall
// clock (local date and time, Engine::clock()); spans are compared exactly, in ticks.
//
// - The open daily mission counts runs and can be completed while now - R > 12 hours (strict).
// - A daily set is replaced when its manager starts at least 36 hours after R.
// - A weekly set is replaced when its manager starts at least 167 hours after W.
// A missing or malformed date is "no date": the daily window reads closed and the manager draws
// a new set.
#include <optional>

#include "platform/core/DateTime.h"
#include "platform/core/TimeSpan.h"

namespace sb {

class PrefAccess;

class MissionWindow {
public:
    static constexpr TimeSpan kDailyOpensAfter = TimeSpan::FromTicks(12 * TimeSpan::TicksPerHour);
    static constexpr TimeSpan kDailyExpiresAfter = TimeSpan::FromTicks(36 * TimeSpan::TicksPerHour);
    static constexpr TimeSpan kWeeklyExpiresAfter =
        TimeSpan::FromTicks(167 * TimeSpan::TicksPerHour);

    // now - reference > 12 hours; false without a date.
    static bool DailyOpen(std::optional<DateTime> reference, DateTime now);
    // The same test on the stored DailyMissionsDate.
    static bool DailyOpen(const PrefAccess& prefs, DateTime now);
};

}  // namespace sb
