/*
 * Checks calendar dates, time spans and the wall clocks built on them. Dates go through
 * construction, text in both directions, field access and arithmetic, with most cases placed at
 * leap days, year ends and the limits of the range. The clock tests then read the time through the
 * common clock interface, whether it is set by hand, driven by engine frames or taken from the
 * system.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "TestEngine.h"
#include "platform/core/DateTime.h"
#include "platform/core/FixedWallClock.h"
#include "platform/core/RunningWallClock.h"
#include "platform/core/SystemWallClock.h"
#include "platform/core/Time.h"
#include "platform/core/TimeSpan.h"

namespace sb {
namespace {

// For valid parts only: the result is unwrapped without a check. Parts left out give midnight, so
// a bare date can be written with three numbers.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
    return DateTime::FromParts(y, mo, d, h, mi, s, ms).value();
}

// Adds up the units, so the parts need not be normalised. Negative spans are written by negating
// the whole sum.
TimeSpan Span(int days, int hours, int minutes, int seconds, int ms = 0) {
    return TimeSpan::FromDays(days) + TimeSpan::FromHours(hours) + TimeSpan::FromMinutes(minutes) +
           TimeSpan::FromSeconds(seconds) + TimeSpan::FromMilliseconds(ms);
}

TEST(DateTimeTest, StoredTextRoundTrips) {
    // These are the first and last storable seconds and two leap days. 2000 is a leap year
    // although it is a century, because it divides by 400.
    for (const char* text : {"2026-12-21 21:17:56", "0001-01-01 00:00:00", "9999-12-31 23:59:59",
                             "2024-02-29 12:00:00", "2000-02-29 00:00:01"}) {
        std::optional<DateTime> t = DateTime::ParseStored(text);
        // Must be an ASSERT: the next line reads the optional, which is undefined when it is
        // empty.
        ASSERT_TRUE(t) << text;
        EXPECT_EQ(t->ToStoredString(), text);
    }
    DateTime t = At(2026, 12, 21, 21, 17, 56, 789);
    EXPECT_EQ(t.ToStoredString(), "2026-12-21 21:17:56");  // the fraction is dropped
    EXPECT_EQ(t.ToDisplayString(), "2026-12-21 21:17:56");
    // The milliseconds do not survive storing, so the parsed value equals the whole second and not
    // the original time.
    EXPECT_EQ(DateTime::ParseStored(t.ToStoredString()), At(2026, 12, 21, 21, 17, 56));
}

TEST(DateTimeTest, MalformedStoredTextIsRejected) {
    // The first entries break the fixed layout: missing parts, stray spaces, other separators,
    // short fields. The later ones have the right shape but impossible values, such as 29 February
    // 1900, a century not divisible by 400. "-026" has the right width, but a number parser that
    // accepts signs would let it through.
    for (const char* text : {"",
                             "2026-12-21",
                             "2026-12-21 21:17",
                             "2026-12-21 21:17:56 ",
                             " 2026-12-21 21:17:56",
                             "2026-12-21T21:17:56",
                             "2026/12/21 21:17:56",
                             "2026-12-21 21:17:56.5",
                             "2026-1-21 21:17:56",
                             "20x6-12-21 21:17:56",
                             "2026-13-01 00:00:00",
                             "2026-00-10 00:00:00",
                             "2026-02-29 00:00:00",
                             "2024-02-30 00:00:00",
                             "1900-02-29 00:00:00",
                             "2026-04-31 00:00:00",
                             "2026-12-00 00:00:00",
                             "2026-12-21 24:00:00",
                             "2026-12-21 23:60:00",
                             "2026-12-21 23:59:60",
                             "0000-01-01 00:00:00",
                             "-026-12-21 21:17:56"}) {
        EXPECT_FALSE(DateTime::ParseStored(text)) << text;
    }
}

TEST(DateTimeTest, FieldsAndDayOfWeek) {
    DateTime t = At(2026, 12, 21, 21, 17, 56, 789);
    EXPECT_EQ(t.Year(), 2026);
    EXPECT_EQ(t.Month(), 12);
    EXPECT_EQ(t.Day(), 21);
    EXPECT_EQ(t.Hour(), 21);
    EXPECT_EQ(t.Minute(), 17);
    EXPECT_EQ(t.Second(), 56);
    EXPECT_EQ(t.Millisecond(), 789);
    // Date drops the time of day and leaves midnight of the same day.
    EXPECT_EQ(t.Date(), At(2026, 12, 21));
    struct Case {
        DateTime date;
        int dayOfWeek;  // 0 Sunday
    };
    // Known weekdays spread over the whole range: 1 January 1970 was a Thursday, hence 4, and 29
    // February 2000 a Tuesday, hence 2.
    for (Case c : {Case{At(1, 1, 1), 1}, Case{At(1970, 1, 1), 4}, Case{At(2000, 2, 29), 2},
                   Case{At(2026, 12, 21), 1}, Case{At(9999, 12, 31), 5}}) {
        EXPECT_EQ(c.date.DayOfWeek(), c.dayOfWeek) << c.date.ToStoredString();
    }
}

TEST(DateTimeTest, DifferenceIsExactCalendarArithmetic) {
    struct Case {
        DateTime later, earlier;
        double days;
    };
    // 28 February to 1 March takes two days in 2024 and 2000 but one in 1900 and 2026. The half
    // day runs from 18:00 to 06:00 across a month end, and the last case checks that an earlier
    // date gives a negative span.
    const Case cases[] = {
        {At(2026, 3, 1), At(2026, 2, 28), 1},  {At(2024, 3, 1), At(2024, 2, 28), 2},  // leap day
        {At(2000, 3, 1), At(2000, 2, 28), 2},  {At(1900, 3, 1), At(1900, 2, 28), 1},
        {At(2027, 1, 1), At(2026, 12, 31), 1}, {At(2025, 1, 1), At(2024, 1, 1), 366},
        {At(2026, 1, 1), At(2025, 1, 1), 365}, {At(2026, 5, 1, 6), At(2026, 4, 30, 18), 0.5},
        {At(2026, 1, 1), At(2026, 1, 2), -1},
    };
    for (const Case& c : cases) {
        EXPECT_DOUBLE_EQ((c.later - c.earlier).TotalDays(), c.days) << c.later.ToStoredString();
        // Adding the difference back must land exactly on the later date, also when the span is
        // negative.
        EXPECT_EQ(c.earlier + (c.later - c.earlier), c.later);
    }
    // From 19:14:52 to 21:17:56.5 on the next day is 1 day, 2 h, 3 min and 4.5 s: 86400 + 7200 +
    // 180 + 4.5 = 93784.5 seconds.
    TimeSpan d = At(2026, 12, 21, 21, 17, 56, 500) - At(2026, 12, 20, 19, 14, 52);
    EXPECT_EQ(d.ToString(), "1.02:03:04.5000000");
    EXPECT_DOUBLE_EQ(d.TotalSeconds(), 93784.5);
    EXPECT_LT(At(2026, 1, 1), At(2026, 1, 1, 0, 0, 0, 1));
}

TEST(DateTimeTest, AddingCrossesMonthsAndYearsAndClampsAtTheEnds) {
    // 23:00 plus two hours passes midnight, and in a leap year the next day is 29 February rather
    // than 1 March.
    EXPECT_EQ(At(2024, 2, 28, 23) + TimeSpan::FromHours(2), At(2024, 2, 29, 1));
    EXPECT_EQ(At(2026, 12, 31, 23, 59, 59) + TimeSpan::FromSeconds(1), At(2027, 1, 1));
    EXPECT_EQ(At(2026, 3, 1) - TimeSpan::FromDays(1), At(2026, 2, 28));
    // Leaving the range gives the nearest limit instead of wrapping round or failing.
    EXPECT_EQ(At(9999, 12, 31) + TimeSpan::FromDays(10), DateTime::MaxValue());
    EXPECT_EQ(At(1, 1, 2) - TimeSpan::FromDays(10), DateTime::MinValue());
    EXPECT_EQ(DateTime::MaxValue().ToStoredString(), "9999-12-31 23:59:59");
}

TEST(DateTimeTest, TimeSpanText) {
    struct Case {
        TimeSpan span;
        const char* text;
    };
    // Days and fraction appear only when they are not zero, and a single minus sign stands in
    // front of the whole text. A fraction has seven digits, because one tick is a ten-millionth of
    // a second.
    const Case cases[] = {
        {TimeSpan(), "00:00:00"},
        {Span(1, 2, 3, 4, 500), "1.02:03:04.5000000"},
        {-Span(1, 2, 3, 4, 500), "-1.02:03:04.5000000"},
        {Span(0, 0, 0, 1), "00:00:01"},
        {-Span(0, 0, 0, 1), "-00:00:01"},
        {Span(0, 23, 59, 59), "23:59:59"},
        {Span(400, 0, 0, 0), "400.00:00:00"},
        {TimeSpan::FromTicks(1), "00:00:00.0000001"},
        {TimeSpan::FromTicks(-1), "-00:00:00.0000001"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.span.ToString(), c.text);
}

TEST(DateTimeTest, TimeSpanComponentsCarryTheSign) {
    TimeSpan s = -Span(1, 2, 3, 4, 500);
    EXPECT_EQ(s.Days(), -1);
    EXPECT_EQ(s.Hours(), -2);
    EXPECT_EQ(s.Minutes(), -3);
    EXPECT_EQ(s.Seconds(), -4);
    EXPECT_EQ(s.Milliseconds(), -500);
    // One day and two hours make 26 hours, three minutes add 3/60 and 4.5 seconds add 4.5/3600.
    // The components above are cut to whole units, while the totals keep the fraction.
    EXPECT_DOUBLE_EQ(s.TotalHours(), -(26 + 3 / 60.0 + 4.5 / 3600.0));
    EXPECT_DOUBLE_EQ(TimeSpan::FromHours(36).TotalDays(), 1.5);
}

TEST(DateTimeTest, FixedClockShowsWhatItIsSet) {
    FixedWallClock clock(At(2026, 12, 21, 21, 17, 56));
    // Reads go through the base type and changes through the concrete one, so the test shows that
    // both see the same state.
    WallClock& asClock = clock;
    EXPECT_EQ(asClock.Now(), At(2026, 12, 21, 21, 17, 56));
    clock.Advance(TimeSpan::FromHours(3));
    EXPECT_EQ(asClock.Now(), At(2026, 12, 22, 0, 17, 56));
    clock.Set(At(2030, 1, 1));
    EXPECT_EQ(asClock.Now(), At(2030, 1, 1));
}

TEST(DateTimeTest, RunningClockStartsWhereItIsSetAndRunsOnWithRealTimeNotGameTime) {
    auto engine = test::MakeEngine();
    // The engine takes ownership of the clock, and the clock follows that engine's time, so the
    // two belong together.
    engine->SetClock(
        std::make_unique<RunningWallClock>(At(2026, 12, 26, 11, 59, 59), engine->time()));
    const WallClock& clock = engine->clock();
    EXPECT_EQ(clock.Now(), At(2026, 12, 26, 11, 59, 59));
    test::StepFrames(*engine, 1);
    EXPECT_EQ(clock.Now(), At(2026, 12, 26, 11, 59, 59)) << "the first frame reads the start";
    // Sixty frames of 1/60 s add one second and carry 11:59:59 over to noon.
    test::StepFrames(*engine, 60);
    EXPECT_EQ(clock.Now().ToStoredString(), "2026-12-26 12:00:00");
    // A paused game (time scale near 0) keeps the wall clock running.
    engine->time().setTimeScale(0.0001f);
    // 120 frames are two seconds of real time, though at this scale game time gains just 0.0002 s.
    test::StepFrames(*engine, 120);
    EXPECT_EQ(clock.Now().ToStoredString(), "2026-12-26 12:00:02");
    // Before the scale changed, 61 frames had run, about 1.017 s; the slowed frames barely add to
    // that, so 1.02 is a close upper limit.
    EXPECT_LT(engine->time().timeAsDouble(), 1.02) << "game time stood nearly still";
}

TEST(DateTimeTest, SystemClockGivesAPlausibleLocalDate) {
    std::unique_ptr<WallClock> clock = std::make_unique<SystemWallClock>();
    DateTime now = clock->Now();
    // The true time is unknown to the test, so it asks only for a year that is not absurd and for
    // text that parses again.
    EXPECT_GE(now.Year(), 2024);
    EXPECT_TRUE(DateTime::ParseStored(now.ToStoredString()));
}

}  // namespace
}  // namespace sb
