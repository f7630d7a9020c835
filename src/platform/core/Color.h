/*
 * Two RGBA value types, one in floats for arithmetic and one in bytes, with conversions both ways.
 * Float arithmetic does not clamp its results, so components may leave the nominal range until the
 * conversion to bytes clamps them.
 */
#pragma once
#include <cstdint>

#include "platform/core/Mathf.h"

namespace sb {

// Linear RGBA colour, components nominally in [0, 1].
struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    constexpr Color() = default;
    constexpr Color(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}
    static constexpr Color white() { return {1, 1, 1, 1}; }
    static constexpr Color black() { return {0, 0, 0, 1}; }
    static constexpr Color clear() { return {0, 0, 0, 0}; }
    static constexpr Color red() { return {1, 0, 0, 1}; }
    static constexpr Color green() { return {0, 1, 0, 1}; }
    static constexpr Color blue() { return {0, 0, 1, 1}; }

    static Color Lerp(const Color& x, const Color& y, float t) {
        // Clamping t prevents extrapolation: a t of 1.5 gives y itself, up to rounding.
        t = Mathf::Clamp01(t);
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
                x.a + (y.a - x.a) * t};
    }
    // Alpha is scaled as well: white() * 0.5f is half transparent, not an opaque grey.
    constexpr Color operator*(float s) const { return {r * s, g * s, b * s, a * s}; }
    constexpr bool operator==(const Color& o) const = default;
};

// 8-bit colour. From a float colour: clamp to [0, 1], times 255, truncate.
struct Color32 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    constexpr Color32() = default;
    constexpr Color32(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_)
        : r(r_), g(g_), b(b_), a(a_) {}
    static Color32 FromColor(const Color& c) {
        // The clamp must come before the cast, since converting a float outside the byte range is
        // undefined. 0.5 becomes 127.5 and is stored as 127; 255 needs a component of at least 1.
        auto q = [](float v) { return static_cast<uint8_t>(Mathf::Clamp01(v) * 255.0f); };
        return {q(c.r), q(c.g), q(c.b), q(c.a)};
    }
    Color ToColor() const { return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f}; }
    // Component-wise interpolation, truncated.
    static Color32 Lerp(const Color32& x, const Color32& y, float t) {
        t = Mathf::Clamp01(t);
        auto l = [t](uint8_t p, uint8_t q) {
            // The difference is taken in float so that it can be negative: from 200 to 100 at 0.25
            // gives 200 - 25 = 175. From 10 to 13 at 0.5 gives 11.5, stored as 11.
            return static_cast<uint8_t>(static_cast<float>(p) + (static_cast<float>(q) - p) * t);
        };
        return {l(x.r, y.r), l(x.g, y.g), l(x.b, y.b), l(x.a, y.a)};
    }
    constexpr bool operator==(const Color32& o) const = default;
};

}  // namespace sb
