/*
 * Turns fractional units into whole ticks, does the span arithmetic and writes the text form.
 * Results too large for the 64-bit tick count stop at its nearest end instead of wrapping.
 */
#include "platform/core/TimeSpan.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace sb {

namespace {
constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
}  // namespace

TimeSpan TimeSpan::FromUnits(double value, int64_t ticksPerUnit) {
    if (std::isnan(value)) return TimeSpan();
    double ticks = std::round(value * static_cast<double>(ticksPerUnit));
    // 2^63 is exact in double; anything at or beyond it saturates.
    if (ticks >= 9223372036854775808.0) return TimeSpan(kMax);
    if (ticks <= -9223372036854775808.0) return TimeSpan(kMin);
    return TimeSpan(static_cast<int64_t>(ticks));
}

TimeSpan TimeSpan::operator+(TimeSpan o) const {
    int64_t r = 0;
    // A sum overflows only when both operands have the same sign, so the sign of `o` alone tells
    // which end was passed.
    if (__builtin_add_overflow(ticks_, o.ticks_, &r)) r = o.ticks_ > 0 ? kMax : kMin;
    return TimeSpan(r);
}

TimeSpan TimeSpan::operator-(TimeSpan o) const {
    int64_t r = 0;
    // A difference overflows only when the signs differ: taking away a negative span passes the
    // top end.
    if (__builtin_sub_overflow(ticks_, o.ticks_, &r)) r = o.ticks_ < 0 ? kMax : kMin;
    return TimeSpan(r);
}

TimeSpan TimeSpan::operator-() const {
    // kMin has no positive counterpart in 64 bits, so its negation is one tick short.
    return TimeSpan(ticks_ == kMin ? kMax : -ticks_);
}

std::string TimeSpan::ToString() const {
    // The magnitude is taken in unsigned arithmetic because that of kMin, 2^63, does not fit in
    // int64_t.
    uint64_t t = ticks_ < 0 ? 0 - static_cast<uint64_t>(ticks_) : static_cast<uint64_t>(ticks_);
    uint64_t days = t / TicksPerDay;
    uint64_t rest = t % TicksPerDay;
    unsigned hours = static_cast<unsigned>(rest / TicksPerHour);
    // For 93784.5 s, days is 1 and 7384.5 s remain: 2 hours, 123 % 60 = 3 minutes, 7384 % 60 = 4
    // seconds.
    unsigned minutes = static_cast<unsigned>(rest / TicksPerMinute % 60);
    unsigned seconds = static_cast<unsigned>(rest / TicksPerSecond % 60);
    unsigned fraction = static_cast<unsigned>(rest % TicksPerSecond);

    char buf[64];
    int n = 0;
    if (ticks_ < 0) buf[n++] = '-';
    if (days != 0) {
        n += std::snprintf(buf + n, sizeof buf - n, "%llu.", static_cast<unsigned long long>(days));
    }
    n += std::snprintf(buf + n, sizeof buf - n, "%02u:%02u:%02u", hours, minutes, seconds);
    if (fraction != 0) std::snprintf(buf + n, sizeof buf - n, ".%07u", fraction);
    return buf;
}

}  // namespace sb
