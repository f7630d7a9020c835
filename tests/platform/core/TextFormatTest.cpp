/*
 * Pins down the exact text that numbers turn into, and which texts turn back into numbers or
 * pieces. Apart from the check for refused formats, the tests walk a local table of inputs and
 * expected results. Rows share no state, so their order does not matter. Formatting and parsing
 * meet in a few rows: "1E+07" and "3.402823E+38" are both expected float output and accepted float
 * input.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/TextFormat.h"

namespace sb {
namespace {

TEST(TextFormatTest, FloatGeneralForm) {
    struct Case {
        float value;
        const char* text;
    };
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "0"},
        {1.5f, "1.5"},
        {-2.75f, "-2.75"},
        {100.5f, "100.5"},
        {0.1f, "0.1"},
        {1.1f, "1.1"},
        {0.90000004f, "0.9"},
        {1.0f / 3.0f, "0.3333333"},
        {123456.7f, "123456.7"},
        {1234567.0f, "1234567"},
        {1234567.5f, "1234568"},  // an exact tie rounds away from zero
        {9999999.0f, "9999999"},
        {10000000.0f, "1E+07"},
        {12345678.0f, "1.234568E+07"},
        {-12345678.0f, "-1.234568E+07"},
        {1e20f, "1E+20"},
        {FLT_MAX, "3.402823E+38"},
        {0.0001f, "0.0001"},
        {0.00012345f, "0.00012345"},
        {1e-5f, "1E-05"},
        {-1e-5f, "-1E-05"},
        {1.5e-7f, "1.5E-07"},
        {std::numeric_limits<float>::quiet_NaN(), "NaN"},
        {INFINITY, "Infinity"},
        {-INFINITY, "-Infinity"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormat::ToString(c.value), c.text) << c.text;
}

TEST(TextFormatTest, FloatFormats) {
    struct Case {
        float value;
        const char* format;
        const char* text;
    };
    // In the custom patterns a 0 forces a digit and a # leaves it out when it is not needed: 0.25f
    // gives ".25" under "#.##", while 5.0f gives "05" under "00". Other text such as " m" is
    // copied. A result that rounds to zero drops its minus sign, and NaN ignores the format.
    const Case cases[] = {
        {1234.5678f, "N0", "1,235"},
        {1234567.0f, "N0", "1,234,567"},
        {-1234.5f, "N0", "-1,235"},
        {0.5f, "F0", "1"},
        {2.5f, "F0", "3"},
        {1.005f, "F2", "1.01"},  // rounds the float's 7 digits "1.005", not 1.00499999...
        {3.14159f, "F3", "3.142"},
        {7.0f, "F1", "7.0"},
        {-0.001f, "F2", "0.00"},
        {123456789.0f, "F0", "123456800"},
        {12.345f, "0.0", "12.3"},
        {12.35f, "0.0", "12.4"},
        {9.99f, "0.0", "10.0"},
        {0.5f, "0", "1"},
        {-42.0f, "0", "-42"},
        {5.0f, "00", "05"},
        {1234567.0f, "#,##0", "1,234,567"},
        {0.0f, "#,##0", "0"},
        {0.25f, "#.##", ".25"},
        {3.0f, "0.##", "3"},
        {1.05f, "0.##", "1.05"},
        {75.0f, "0 m", "75 m"},
        {1.5f, "", "1.5"},
        {1.5f, "G", "1.5"},
        {NAN, "F2", "NaN"},
    };
    // The message carries value and format because the expected text alone is ambiguous:
    // "1,234,567" is wanted from both "N0" and "#,##0".
    for (const Case& c : cases) {
        EXPECT_EQ(TextFormat::Format(c.value, c.format), c.text) << c.value << " " << c.format;
    }
}

TEST(TextFormatTest, IntegerFormats) {
    struct Case {
        int64_t value;
        const char* format;
        const char* text;
    };
    // 9007199254740993 is 2^53 + 1, which a double cannot hold, so this row fails if integers are
    // formatted by way of floating point. INT64_MIN has no positive counterpart in int64_t, so
    // simply negating it to get the digits would overflow. The D width counts digits without the
    // sign: -7 under D3 is "-007".
    const Case cases[] = {
        {1234567, "N0", "1,234,567"},
        {-1234567, "N0", "-1,234,567"},
        {999, "N0", "999"},
        {0, "N0", "0"},
        {9007199254740993, "N0", "9,007,199,254,740,993"},
        {5, "D2", "05"},
        {123, "D2", "123"},
        {-7, "D3", "-007"},
        {42, "D4", "0042"},
        {INT64_MIN, "D", "-9223372036854775808"},
        {7, "F2", "7.00"},
        {7, "00", "07"},
        {1234, "#,##0", "1,234"},
        {0, "0.0", "0.0"},
        {-15, "", "-15"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextFormat::Format(c.value, c.format), c.text) << c.value << " " << c.format;
    }
    EXPECT_EQ(TextFormat::Format(int32_t{-5}, "D2"), "-05");
    // The lowest int32_t is written as a subtraction because 2147483648 itself does not fit in 32
    // bits.
    EXPECT_EQ(TextFormat::ToString(int32_t{-2147483647 - 1}), "-2147483648");
    // The braces make the shifted 1 a 64-bit value; shifting a 32-bit int by 40 would be
    // undefined.
    EXPECT_EQ(TextFormat::ToString(int64_t{1} << 40), "1099511627776");
}

// D is accepted for integers but refused for floats, and an unknown format letter is an error
// instead of being copied out as literal text.
TEST(TextFormatTest, UnsupportedFormatsThrow) {
    EXPECT_THROW(TextFormat::Format(1.0f, "D2"), std::invalid_argument);
    EXPECT_THROW(TextFormat::Format(1, "X"), std::invalid_argument);
    EXPECT_THROW(TextFormat::Format(1.0f, "E2"), std::invalid_argument);
}

TEST(TextFormatTest, GroupDigits) {
    struct Case {
        int64_t value;
        const char* separator;
        const char* text;
    };
    // The separator is a string of any length, as "--" shows. Groups are counted from the right,
    // so 999 has no separator and 1000 is the first value to get one. The minus sign does not
    // count towards a group.
    const Case cases[] = {
        {1234567, ".", "1.234.567"},
        {-1234567, ".", "-1.234.567"},
        {999, ",", "999"},
        {1000, " ", "1 000"},
        {0, ".", "0"},
        {1234, "--", "1--234"},
        {INT64_MIN, ",", "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormat::GroupDigits(c.value, c.separator), c.text);
}

TEST(TextFormatTest, ParseInt) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Whitespace is accepted around the number but not inside it, and the rest must be one
    // optional sign followed by decimal digits. Values beyond 32 bits are refused, not clamped:
    // 2147483647 parses and 2147483648 does not.
    const Case cases[] = {
        {" 42 ", 42},
        {"-7", -7},
        {"+3", 3},
        {"007", 7},
        {"\t12\n", 12},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"-", std::nullopt},
        {"4x", std::nullopt},
        {"1 2", std::nullopt},
        {"+-1", std::nullopt},
        {"0x10", std::nullopt},
        {"1.0", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormat::ParseInt(c.text), c.value) << c.text;
}

TEST(TextFormatTest, ParseFloat) {
    struct Case {
        const char* text;
        std::optional<float> value;
    };
    // Too small and too large are treated differently: 1e-50 quietly becomes 0, while 1e39 exceeds
    // the float range and is refused. The words "inf" and "nan" and hex floats are refused too,
    // although the C library's strtof takes them. A digit is needed on at least one side of the
    // point.
    const Case cases[] = {
        {" 1.5 ", 1.5f},
        {"-0.25", -0.25f},
        {"+3", 3.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1E+07", 1e7f},
        {"1e-5", 1e-5f},
        {"3.402823E+38", 3.402823e38f},
        {"1e-50", 0.0f},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"3,5", std::nullopt},
        {"1e", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1e39", std::nullopt},
        {"-1e39", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextFormat::ParseFloat(c.text), c.value) << c.text;
}

TEST(TextFormatTest, SplitKeepsEmptyPieces) {
    using Pieces = std::vector<std::string>;
    struct Case {
        const char* text;
        const char* separators;
        Pieces pieces;
    };
    // The separators string is a set of single characters, not one long separator. The number of
    // pieces is the number of separators found plus one: "a,,b;c" holds three and gives four
    // pieces, and empty text gives one empty piece.
    const Case cases[] = {
        {"a,,b;c", ",;", {"a", "", "b", "c"}},
        {"", ",", {""}},
        {",", ",", {"", ""}},
        {"abc", ",", {"abc"}},
        {"1 2 ", " ", {"1", "2", ""}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(TextFormat::Split(c.text, c.separators), c.pieces) << c.text;
    }
}

}  // namespace
}  // namespace sb
