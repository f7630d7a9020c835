#pragma once
// One preference key of the game: its stored text, its value type and the range its readers may
// rely on. Every key reads as its type's zero while absent (0, 0.0 or the empty text); nothing
// tests for presence or deletes a key.
//
// `rule` says what a range-checked read does with a stored integer outside [minValue, maxValue]:
// None leaves it to the reader (flags compared with 1, sums shown as they are), Clamp pulls it to
// the nearer end, Fallback reads `fallback` instead. A checked read never rewrites the key.
#include <cstdint>
#include <limits>
#include <string_view>

#include "platform/prefs/Prefs.h"

namespace sb {

enum class PrefType : uint8_t { Int, Float, Text };
enum class PrefRangeRule : uint8_t { None, Clamp, Fallback };

struct PrefKey {
    static constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
    static constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

    std::string_view name;
    PrefType type = PrefType::Int;
    int32_t minValue = kIntMin;
    int32_t maxValue = kIntMax;
    PrefRangeRule rule = PrefRangeRule::None;
    int32_t fallback = 0;

    // Keys pass straight to the store: prefs.GetInt(keys::SoundEnabled).
    constexpr operator std::string_view() const { return name; }

    constexpr bool InRange(int32_t value) const { return value >= minValue && value <= maxValue; }
    // The value a range-checked read gives for a stored `value`.
    constexpr int32_t Checked(int32_t value) const {
        if (InRange(value) || rule == PrefRangeRule::None) return value;
        if (rule == PrefRangeRule::Fallback) return fallback;
        return value < minValue ? minValue : maxValue;
    }
    // What the key reads before any write.
    Prefs::Value Absent() const {
        switch (type) {
            case PrefType::Float:
                return 0.0f;
            case PrefType::Text:
                return std::string();
            case PrefType::Int:
                break;
        }
        return int32_t{0};
    }
};

}  // namespace sb
