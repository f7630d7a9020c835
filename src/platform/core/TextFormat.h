#pragma once
// Numbers to text and back, culture-free and the same on every machine: '.' is the decimal point,
// ',' groups thousands, '-' is the only sign written.
//
// Floats are written as their 7 significant digits (the single-precision general form), and the
// fixed formats round those digits: 1.005f is "1.005" and "F2" gives "1.01". Rounding is half
// away from zero; a value that rounds to zero loses its sign ("-0.001" with "F2" is "0.00").
//
// Format strings:
//   ""/"G"           the general form (ToString)
//   "Fn"             n decimals (n = 0..99, "F" = "F2")
//   "Nn"             n decimals and ',' between thousands ("N" = "N2")
//   "Dn"             integers only: at least n digits, zero padded ("D" = "D1")
//   anything else    a custom pattern: '0' a digit that is always written, '#' a digit written
//                    when significant, '.' the decimal point, ',' between integer placeholders
//                    groups thousands; other characters are copied as they are. ("%", "E0", ";"
//                    sections, quotes and trailing-comma scaling are not interpreted.)
// An unsupported standard letter ("X", "E2", ...) or "D" on a float throws std::invalid_argument:
// format strings are written in code, so that is a programming error.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

struct TextFormat {
    static std::string ToString(int32_t value);
    static std::string ToString(int64_t value);
    // Up to 7 significant digits, no trailing zeros; exponent form ("1E+07", "1.5E-05") when the
    // decimal exponent is 7 or more or below -4. NaN, Infinity, -Infinity; -0 is "0".
    static std::string ToString(float value);

    static std::string Format(int32_t value, std::string_view format);
    static std::string Format(int64_t value, std::string_view format);
    // NaN and infinities give the same text as ToString whatever the format.
    static std::string Format(float value, std::string_view format);

    // Groups of three digits joined by `separator`: (1234567, ".") is "1.234.567", (-1000, " ")
    // is "-1 000".
    static std::string GroupDigits(int64_t value, std::string_view separator);

    // Decimal digits with an optional leading '+' or '-', white space allowed around; nothing
    // else. Out of range gives nullopt.
    static std::optional<int32_t> ParseInt(std::string_view text);
    // [sign] digits [. digits] [e|E [sign] digits], at least one digit before the exponent,
    // white space allowed around. Too large for a float gives nullopt; too small gives zero.
    static std::optional<float> ParseFloat(std::string_view text);

    // The pieces between any of the one-character `separators`, empty pieces kept: ("a,,b;c",
    // ",;") is {"a", "", "b", "c"}; an empty text is one empty piece.
    static std::vector<std::string> Split(std::string_view text, std::string_view separators);
};

}  // namespace sb
