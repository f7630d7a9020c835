/*
 * Converts between a tick count and calendar fields, and does clamped arithmetic on the ticks.
 * Fields are validated first and then turned into a day number; the date getters run the inverse
 * conversion on every call. Parsed text takes the same validated path, so a well-shaped but
 * impossible date is refused there.
 */
#include "platform/core/DateTime.h"

#include <fmt/format.h>

namespace sb {

namespace {

struct CivilDate {
    int year, month, day;
};

// Days since 0001-01-01 of a valid date (the "days from civil" algorithm over 400-year eras,
// shifted so the year starts in March and the leap day falls last).
int64_t DayNumber(int year, int month, int day) {
    // January and February belong to the previous March-based year, so January of year 1 has y =
    // 0.
    int y = year - (month <= 2 ? 1 : 0);
    int era = y / 400;  // y >= 0 for years 1..9999
    int yoe = y - era * 400;
    // With March as month 0, (153 * m + 2) / 5 counts the days before month m: 0, 31, 61 and so
    // on. The month lengths need no table, and no leap-year test is needed because February comes
    // last.
    int doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // 0000-03-01 is day 0 of era 0; 0001-01-01 comes 306 days later.
    return int64_t{era} * 146097 + doe - 306;
}

CivilDate FromDayNumber(int64_t dayNumber) {
    int64_t z = dayNumber + 306;
    int64_t era = z / 146097;
    int doe = static_cast<int>(z - era * 146097);
    // Takes the leap days out before dividing by 365. On an era's last day, doe = 146096, this
    // gives (146096 - 100 + 4 - 1) / 365 = 399; without the final term it would reach 400, a year
    // outside the era.
    int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    int mp = (5 * doy + 2) / 153;
    int day = doy - (153 * mp + 2) / 5 + 1;
    // Undoes the March shift: mp 0 is March, 9 is December, and 10 and 11 are January and February
    // of the next calendar year.
    int month = mp < 10 ? mp + 3 : mp - 9;
    int year = static_cast<int>(era * 400 + yoe) + (month <= 2 ? 1 : 0);
    return {year, month, day};
}

CivilDate CivilOf(int64_t ticks) {
    // Ticks are never negative, so the truncating division always yields the day that contains
    // them.
    return FromDayNumber(ticks / TimeSpan::TicksPerDay);
}

}  // namespace

bool DateTime::IsLeapYear(int year) {
    // 1900 is not a leap year, 2000 is.
    return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::DaysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Must precede the table lookup, which would otherwise read outside the array.
    if (month < 1 || month > 12) return 0;
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<DateTime> DateTime::FromParts(int year, int month, int day, int hour, int minute,
                                            int second, int millisecond) {
    if (year < 1 || year > 9999 || month < 1 || month > 12) return std::nullopt;
    if (day < 1 || day > DaysInMonth(year, month)) return std::nullopt;
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 ||
        millisecond < 0 || millisecond > 999) {
        return std::nullopt;
    }
    return DateTime(DayNumber(year, month, day) * TimeSpan::TicksPerDay +
                    hour * TimeSpan::TicksPerHour + minute * TimeSpan::TicksPerMinute +
                    second * TimeSpan::TicksPerSecond +
                    millisecond * TimeSpan::TicksPerMillisecond);
}

DateTime DateTime::FromTicks(int64_t ticks) {
    return DateTime(ticks < 0 ? 0 : (ticks > kMaxTicks ? kMaxTicks : ticks));
}

int DateTime::Year() const {
    return CivilOf(ticks_).year;
}
int DateTime::Month() const {
    return CivilOf(ticks_).month;
}
int DateTime::Day() const {
    return CivilOf(ticks_).day;
}

// Adding 1 turns day 0 into Monday's 1; day 6 gives 7 % 7 = 0, a Sunday.
int DateTime::DayOfWeek() const {
    // 0001-01-01 was a Monday.
    return static_cast<int>((ticks_ / TimeSpan::TicksPerDay + 1) % 7);
}

DateTime DateTime::operator+(TimeSpan span) const {
    // Both values lie within about +-2^63 and the calendar spans under 2^62 ticks: a sum that
    // overflows lies beyond the calendar anyway.
    int64_t r = 0;
    // With ticks_ never negative, only a positive span can overflow here, and the result is then
    // MaxValue.
    if (__builtin_add_overflow(ticks_, span.Ticks(), &r))
        return span.Ticks() > 0 ? MaxValue() : MinValue();
    return FromTicks(r);
}

DateTime DateTime::operator-(TimeSpan span) const {
    int64_t r = 0;
    // Subtracting directly, rather than adding the negated span, also handles the smallest 64-bit
    // value, which has no positive counterpart.
    if (__builtin_sub_overflow(ticks_, span.Ticks(), &r))
        return span.Ticks() < 0 ? MaxValue() : MinValue();
    return FromTicks(r);
}

std::string DateTime::ToStoredString() const {
    CivilDate c = CivilOf(ticks_);
    // fmt sizes the text itself: no fixed buffer for the optimiser to doubt.
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, Hour(),
                       Minute(), Second());
}

std::optional<DateTime> DateTime::ParseStored(std::string_view text) {
    static constexpr std::string_view kShape = "0000-00-00 00:00:00";
    // Equal lengths keep kShape[i] in range in the loop below.
    if (text.size() != kShape.size()) return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i) {
        bool digit = text[i] >= '0' && text[i] <= '9';
        // A '0' in the shape accepts any digit; other characters must match exactly. "2026-13-01
        // 00:00:00" passes this test and is refused by FromParts for its month.
        if (kShape[i] == '0' ? !digit : text[i] != kShape[i]) return std::nullopt;
    }
    auto field = [&](size_t at, size_t len) {
        int v = 0;
        for (size_t i = at; i < at + len; ++i)
            v = v * 10 + (text[i] - '0');
        return v;
    };
    return FromParts(field(0, 4), field(5, 2), field(8, 2), field(11, 2), field(14, 2),
                     field(17, 2));
}

}  // namespace sb
