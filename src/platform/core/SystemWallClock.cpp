/*
 * Reads the system clock, splits it into whole seconds and milliseconds, and builds a DateTime
 * from the local calendar fields.
 */
#include "platform/core/SystemWallClock.h"

#include <algorithm>
#include <chrono>
#include <ctime>

namespace sb {

DateTime SystemWallClock::Now() const {
    using namespace std::chrono;
    auto sinceEpoch = system_clock::now().time_since_epoch();
    auto ms = duration_cast<milliseconds>(sinceEpoch).count();
    time_t seconds = static_cast<time_t>(ms / 1000);
    int millis = static_cast<int>(ms % 1000);
    // Before 1970 the remainder is negative, so a second is borrowed: -1 ms becomes second -1 plus
    // 999 ms.
    if (millis < 0) {
        millis += 1000;
        seconds -= 1;
    }
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) gmtime_r(&seconds, &local);
    // A leap second (tm_sec 60) reads as the last second of its minute.
    auto now = DateTime::FromParts(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday,
                                   local.tm_hour, local.tm_min, std::min(local.tm_sec, 59), millis);
    return now.value_or(DateTime());
}

}  // namespace sb
