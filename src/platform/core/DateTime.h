#pragma once
// A local wall-clock date and time, years 1 to 9999 of the proleptic Gregorian calendar, in ticks
// of 100 ns since 0001-01-01 00:00:00 (the TimeSpan tick). It carries no time zone: differences
// and sums are exact calendar arithmetic on the local fields, daylight-saving jumps included as
// if they did not happen.
//
// The stored text form is "YYYY-MM-DD HH:MM:SS", culture-free; it drops the fraction of a second.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/TimeSpan.h"

namespace sb {

struct DateTime {
    constexpr DateTime() = default;  // 0001-01-01 00:00:00
    // nullopt when a field is out of range (month 13, Feb 30 outside leap years, hour 24, ...).
    static std::optional<DateTime> FromParts(int year, int month, int day, int hour = 0,
                                             int minute = 0, int second = 0, int millisecond = 0);
    // Ticks outside [MinValue, MaxValue] are clamped into it.
    static DateTime FromTicks(int64_t ticks);
    static constexpr DateTime MinValue() { return DateTime(0); }
    static constexpr DateTime MaxValue() { return DateTime(kMaxTicks); }

    static bool IsLeapYear(int year);
    // 0 for a month outside 1..12.
    static int DaysInMonth(int year, int month);

    constexpr int64_t Ticks() const { return ticks_; }
    int Year() const;
    int Month() const;  // 1..12
    int Day() const;    // 1..31
    int Hour() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / TimeSpan::TicksPerSecond % 60); }
    int Millisecond() const {
        return static_cast<int>(ticks_ / TimeSpan::TicksPerMillisecond % 1000);
    }
    // 0 Sunday, 1 Monday, ... 6 Saturday.
    int DayOfWeek() const;
    // The same day at 00:00:00.
    DateTime Date() const { return DateTime(ticks_ - ticks_ % TimeSpan::TicksPerDay); }

    // Results beyond the calendar's range are clamped into it.
    DateTime operator+(TimeSpan span) const;
    DateTime operator-(TimeSpan span) const;
    DateTime& operator+=(TimeSpan span) { return *this = *this + span; }
    DateTime& operator-=(TimeSpan span) { return *this = *this - span; }
    TimeSpan operator-(DateTime other) const { return TimeSpan::FromTicks(ticks_ - other.ticks_); }
    constexpr auto operator<=>(const DateTime&) const = default;

    // "2026-12-21 21:17:56".
    std::string ToStoredString() const;
    // Reads exactly the stored form back; anything else (extra characters, a fraction, a field
    // out of range) gives nullopt.
    static std::optional<DateTime> ParseStored(std::string_view text);
    // What a board clock shows: the stored form.
    std::string ToDisplayString() const { return ToStoredString(); }

private:
    // 9999-12-31 23:59:59.9999999.
    static constexpr int64_t kMaxTicks = 3'652'059 * TimeSpan::TicksPerDay - 1;

    constexpr explicit DateTime(int64_t ticks) : ticks_(ticks) {}

    int64_t ticks_ = 0;
};

}  // namespace sb
