/*
 * Formats integers and floats as text, parses them back and splits strings. Most formatting goes
 * through Decimal: the number becomes digits and a scale, RoundTo cuts them to the places wanted,
 * and General, Fixed or Custom lays them out. ParseStandard chooses the layout: a letter with up
 * to two digits is a standard format, other non-empty text a custom pattern. Plain integers and
 * "D" bypass Decimal. Parsing answers bad input with an empty optional, while an unsupported
 * letter for a finite number throws.
 */
#include "platform/core/TextFormat.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <stdexcept>

namespace sb {

namespace {

// Significant digits of a finite number: value = 0.digits * 10^scale. `digits` has no leading or
// trailing zeros; zero has no digits, scale 0 and no sign.
struct Decimal {
    bool negative = false;
    std::string digits;
    // Place of the decimal point, counted from the first digit: 12.5 is "125" with scale 2, 0.05
    // is "5" with scale -1.
    int scale = 0;
};

constexpr int kFloatDigits = 7;

void TrimTrailingZeros(Decimal& d) {
    // The scale counts from the left, so dropping zeros on the right leaves the value unchanged.
    while (!d.digits.empty() && d.digits.back() == '0')
        d.digits.pop_back();
    // A negative value that was rounded to nothing also ends here, so it prints as zero without a
    // minus sign.
    if (d.digits.empty()) {
        d.scale = 0;
        d.negative = false;
    }
}

uint64_t Magnitude(int64_t v) {
    // Negating in unsigned arithmetic gives the lowest int64_t its magnitude 2^63 without signed
    // overflow.
    return v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
}

Decimal FromInteger(int64_t v) {
    Decimal d;
    d.negative = v < 0;
    uint64_t m = Magnitude(v);
    if (m != 0) d.digits = std::to_string(m);
    // Taken before the zeros are trimmed: 1200 keeps scale 4 when its digits shrink to "12".
    d.scale = static_cast<int>(d.digits.size());
    TrimTrailingZeros(d);
    return d;
}

// The exact decimal expansion of a finite float: a float needs at most 112 significant digits,
// and printf writes exact digits.
Decimal FromFloatExact(float f) {
    char buf[192];
    std::snprintf(buf, sizeof buf, "%.120e", static_cast<double>(f));
    Decimal d;
    const char* p = buf;
    if (*p == '-') {
        d.negative = true;
        ++p;
    }
    for (; *p != 'e'; ++p) {
        if (*p != '.') d.digits.push_back(*p);
    }
    // printf puts the point after the first digit, Decimal before it, hence the + 1: 1.25e+01
    // becomes "125" with scale 2.
    d.scale = std::atoi(p + 1) + 1;
    if (d.digits.front() == '0') d.digits.clear();  // only zero starts with '0'
    TrimTrailingZeros(d);
    return d;
}

// Keeps `count` significant digits, rounding half away from zero. With a count of 0 the value
// becomes zero or, from a first digit of 5 or more, one unit of the next higher place; below 0 it
// becomes zero.
void RoundTo(Decimal& d, int count) {
    // Nothing to cut; this also keeps the index into `digits` below within range.
    if (count >= static_cast<int>(d.digits.size())) return;
    if (count < 0) {
        d.digits.clear();
    } else if (d.digits[count] >= '5') {
        // Nines before the cut would carry over to zeros, so they are dropped and the digit before
        // them goes up: 1.996 to three digits becomes "2".
        int i = count;
        while (i > 0 && d.digits[i - 1] == '9')
            --i;
        // The carry ran past the first digit, so the value gains a place: 9.96 to two digits
        // becomes "1" with scale 2, which is 10.
        if (i == 0) {
            d.digits = "1";
            d.scale += 1;
        } else {
            d.digits.resize(i);
            d.digits.back() += 1;
        }
    } else {
        d.digits.resize(count);
    }
    TrimTrailingZeros(d);
}

// The digit at `index` places after the first significant place (negative: leading zeros).
char DigitAt(const Decimal& d, int index) {
    return index >= 0 && index < static_cast<int>(d.digits.size()) ? d.digits[index] : '0';
}

// Digits left of the point, with trimmed zeros restored through DigitAt; empty for values below 1.
std::string IntegerPart(const Decimal& d) {
    std::string s;
    for (int i = 0; i < d.scale; ++i)
        s.push_back(DigitAt(d, i));
    return s;
}

std::string Grouped(std::string_view digits, std::string_view separator) {
    std::string out;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A separator goes where the digits still to come are a multiple of three: 1234567 is
        // split before the 2 and the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += separator;
        out.push_back(digits[i]);
    }
    return out;
}

std::string General(Decimal d) {
    // Rounding comes before the choice of notation because a carry can change the scale: the float
    // nearest 0.0001 lies just below it and reaches scale -3 only once rounded.
    RoundTo(d, kFloatDigits);
    if (d.digits.empty()) return "0";
    std::string out = d.negative ? "-" : "";
    int n = static_cast<int>(d.digits.size());
    // Scales -3 to 7 are written plainly, so 1234567 stays as it is while 12345678 becomes
    // 1.234568E+07.
    if (d.scale > kFloatDigits || d.scale < -3) {
        out.push_back(d.digits[0]);
        if (n > 1) out += "." + d.digits.substr(1);
        int e = d.scale - 1;
        char exp[16];
        std::snprintf(exp, sizeof exp, "E%c%02d", e < 0 ? '-' : '+', std::abs(e));
        return out + exp;
    }
    out += d.scale > 0 ? IntegerPart(d) : "0";
    if (n > d.scale) {
        out.push_back('.');
        for (int i = d.scale; i < n; ++i)
            out.push_back(DigitAt(d, i));  // leading zeros first
    }
    return out;
}

// "F" and "N": `decimals` places, thousands grouped for "N".
std::string Fixed(Decimal d, int decimals, bool group) {
    // The scale is the number of integer digits, so adding the decimals gives the significant
    // digits to keep: 12.345 with two decimals keeps four. A carry may raise the scale, so the
    // layout below reads it afterwards.
    RoundTo(d, d.scale + decimals);
    std::string out = d.negative ? "-" : "";
    std::string whole = d.scale > 0 ? IntegerPart(d) : "0";
    out += group ? Grouped(whole, ",") : whole;
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i)
            out.push_back(DigitAt(d, d.scale + i));
    }
    return out;
}

std::string Custom(Decimal d, std::string_view format) {
    // First pass: count the placeholders on each side of the first point.
    int intPlaces = 0, firstZero = -1, fracPlaces = 0, lastFracZero = 0;
    bool seenPoint = false, commaPending = false, group = false;
    for (char ch : format) {
        if (ch == '0' || ch == '#') {
            if (!seenPoint) {
                // A comma turns grouping on only when another integer placeholder follows it;
                // otherwise it has no effect.
                if (commaPending) group = true;
                commaPending = false;
                if (ch == '0' && firstZero < 0) firstZero = intPlaces;
                ++intPlaces;
            } else {
                ++fracPlaces;
                if (ch == '0') lastFracZero = fracPlaces;
            }
        } else if (ch == '.') {
            seenPoint = true;
        } else if (ch == ',' && !seenPoint && intPlaces > 0) {
            commaPending = true;
        }
    }

    RoundTo(d, d.scale + fracPlaces);
    std::string whole = d.scale > 0 ? IntegerPart(d) : "";
    // Every place from the first '0' to the point must be filled: "#00" needs two digits, so 5 is
    // written as "05".
    int minWhole = firstZero < 0 ? 0 : intPlaces - firstZero;
    if (static_cast<int>(whole.size()) < minWhole) whole.insert(0, minWhole - whole.size(), '0');
    // Trailing zeros are already trimmed, so this counts the decimals really present; a negative
    // scale adds the leading zeros, as in 0.05 with 1 + 1 = 2.
    int fracLen = std::max(0, static_cast<int>(d.digits.size()) - d.scale);
    int fracShown = std::max(fracLen, lastFracZero);

    std::string out = d.negative ? "-" : "";
    const int len = static_cast<int>(whole.size());
    // Writes the integer digit `pos` places left of the point (1 = units), then its separator.
    auto putWhole = [&](int pos) {
        out.push_back(whole[len - pos]);
        if (group && pos > 1 && (pos - 1) % 3 == 0) out.push_back(',');
    };
    int intIndex = 0, fracIndex = 0;
    seenPoint = false;
    for (char ch : format) {
        if ((ch == '0' || ch == '#') && !seenPoint) {
            int pos = intPlaces - intIndex++;
            // The first placeholder also takes the digits that have no placeholder of their own:
            // 1234 with "00" writes 1 and 2 here, then 3.
            if (intIndex == 1) {
                for (int p = len; p > pos; --p)
                    putWhole(p);  // digits beyond the placeholders
            }
            if (len >= pos) putWhole(pos);
        } else if (ch == '0' || ch == '#') {
            if (fracIndex < fracShown) out.push_back(DigitAt(d, d.scale + fracIndex));
            ++fracIndex;
        } else if (ch == '.') {
            if (seenPoint) continue;
            seenPoint = true;
            // Without integer placeholders the whole part still goes before the point: 12.5 with
            // ".0" gives "12.5".
            if (intPlaces == 0) out += whole;
            // The point is left out when no decimals follow: 3 with "0.##" gives "3".
            if (fracShown > 0) out.push_back('.');
        } else if (ch != ',') {
            out.push_back(ch);
        }
    }
    if (intPlaces == 0 && !seenPoint) out += whole;
    return out;
}

struct StandardFormat {
    char letter = 0;     // upper case; 0: a custom pattern
    int precision = -1;  // -1: none given
};

StandardFormat ParseStandard(std::string_view format) {
    StandardFormat f;
    if (format.empty()) {
        f.letter = 'G';
        return f;
    }
    char c = format[0];
    bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
    // An early return leaves `letter` at 0, which sends the whole text to Custom.
    if (!letter || format.size() > 3) return f;
    int precision = -1;
    for (size_t i = 1; i < format.size(); ++i) {
        if (format[i] < '0' || format[i] > '9') return f;
        // Starting from -1 keeps "N0", precision 0, apart from "N", where the caller's default
        // applies.
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
    }
    f.letter = static_cast<char>(c >= 'a' ? c - 'a' + 'A' : c);
    f.precision = precision;
    return f;
}

[[noreturn]] void Unsupported(std::string_view format, const char* what) {
    throw std::invalid_argument("unsupported number format \"" + std::string(format) + "\" for " +
                                what);
}

// Formats a number that is not an integer type's exact value through its Decimal form.
std::string FormatDecimal(const Decimal& d, std::string_view format, const char* what) {
    StandardFormat f = ParseStandard(format);
    switch (f.letter) {
        case 0:
            return Custom(d, format);
        case 'F':
            return Fixed(d, f.precision < 0 ? 2 : f.precision, false);
        case 'N':
            return Fixed(d, f.precision < 0 ? 2 : f.precision, true);
        default:
            Unsupported(format, what);
    }
}

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view TrimWhite(std::string_view s) {
    while (!s.empty() && IsWhite(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && IsWhite(s.back()))
        s.remove_suffix(1);
    return s;
}

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

}  // namespace

std::string TextFormat::ToString(int32_t value) {
    return std::to_string(value);
}

std::string TextFormat::ToString(int64_t value) {
    return std::to_string(value);
}

std::string TextFormat::ToString(float value) {
    // NaN and infinities have no digits to expand, so they must be handled before FromFloatExact.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    return General(FromFloatExact(value));
}

std::string TextFormat::Format(int32_t value, std::string_view format) {
    return Format(static_cast<int64_t>(value), format);
}

std::string TextFormat::Format(int64_t value, std::string_view format) {
    StandardFormat f = ParseStandard(format);
    if (f.letter == 'G' && f.precision < 0) return ToString(value);
    if (f.letter == 'D') {
        std::string digits = std::to_string(Magnitude(value));
        // For "D" the precision is a minimum digit count that leaves out the sign: -5 with "D3"
        // gives "-005".
        if (static_cast<int>(digits.size()) < f.precision) {
            digits.insert(0, f.precision - digits.size(), '0');
        }
        return (value < 0 ? "-" : "") + digits;
    }
    return FormatDecimal(FromInteger(value), format, "an integer");
}

std::string TextFormat::Format(float value, std::string_view format) {
    // Non-finite values ignore the format, even an unsupported one.
    if (!std::isfinite(value)) return ToString(value);
    StandardFormat f = ParseStandard(format);
    Decimal d = FromFloatExact(value);
    if (f.letter == 'G' && f.precision < 0) return General(d);
    // Digits past the seventh are dropped before the format applies, so 16777216 with "F0" gives
    // "16777220".
    RoundTo(d, kFloatDigits);
    return FormatDecimal(d, format, "a float");
}

std::string TextFormat::GroupDigits(int64_t value, std::string_view separator) {
    return (value < 0 ? "-" : "") + Grouped(std::to_string(Magnitude(value)), separator);
}

std::optional<int32_t> TextFormat::ParseInt(std::string_view text) {
    std::string_view s = TrimWhite(text);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Blank text and a lone sign are not numbers.
    if (s.empty()) return std::nullopt;
    int64_t magnitude = 0;
    for (char c : s) {
        if (!IsDigit(c)) return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        // Checking after each digit keeps the sum far from int64_t overflow however long the text
        // is. 2^31 itself passes because it is valid with a minus sign; the check after the loop
        // rejects it without one.
        if (magnitude > int64_t{1} << 31) return std::nullopt;
    }
    int64_t v = negative ? -magnitude : magnitude;
    if (v > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(v);
}

std::optional<float> TextFormat::ParseFloat(std::string_view text) {
    std::string_view s = TrimWhite(text);
    bool negative = false;
    // The sign is taken off here because from_chars accepts no leading '+'; a second sign then
    // fails the digit check.
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    // Check the grammar here: from_chars alone would also take "inf", "nan" and hex digits.
    // `lead` is the decimal exponent of the first significant digit, to tell an underflow from
    // an overflow.
    size_t i = 0, mantissaDigits = 0;
    int64_t lead = 0;
    bool significant = false;
    for (; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) {
        significant = significant || s[i] != '0';
        if (significant) ++lead;
    }
    --lead;  // a significant integer part of k digits: 10^(k-1); else the first decimal: 10^-1
    if (i < s.size() && s[i] == '.') {
        for (++i; i < s.size() && IsDigit(s[i]); ++i, ++mantissaDigits) {
            if (significant) continue;
            significant = s[i] != '0';
            // Each zero before the first significant decimal lowers the exponent: "0.002" goes
            // from -1 to -3.
            if (!significant) --lead;
        }
    }
    // Digits may be missing on one side of the point but not on both.
    if (mantissaDigits == 0) return std::nullopt;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
        ++i;
        bool negativeExp = i < s.size() && s[i] == '-';
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
        size_t expStart = i;
        int64_t exp = 0;
        // The cap keeps a very long exponent from overflowing while leaving it far outside the
        // float range.
        for (; i < s.size() && IsDigit(s[i]); ++i)
            exp = std::min<int64_t>(exp * 10 + (s[i] - '0'), 1 << 30);
        if (i == expStart) return std::nullopt;
        lead += negativeExp ? -exp : exp;
    }
    if (i != s.size()) return std::nullopt;

    float v = 0.0f;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars reports too large and too small alike, so `lead` decides: "1e50" is rejected,
    // "1e-50" reads as zero.
    if (ec == std::errc::result_out_of_range) {
        if (lead >= 0) return std::nullopt;  // beyond the largest float
        v = 0.0f;                            // below the smallest: reads as zero
    } else if (ec != std::errc() || end != s.data() + s.size()) {
        return std::nullopt;
    }
    return negative ? -v : v;
}

// Each character of `separators` splits on its own, and empty pieces are kept: "a,,b" at "," gives
// "a", "" and "b". Empty text gives one empty piece.
std::vector<std::string> TextFormat::Split(std::string_view text, std::string_view separators) {
    std::vector<std::string> pieces;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (separators.find(text[i]) != std::string_view::npos) {
            pieces.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

}  // namespace sb
