/*
 * Small value types of floats that start at zero. The arithmetic of Vector2 works per component
 * and returns new values, and the compound operators assign that result back. Equality is exact,
 * so values that went through rounding may differ, and division does not check for zero.
 */
#pragma once
#include <cmath>

#include "platform/core/Mathf.h"

namespace sb {

// Two-component vector: screen points (pixels, origin bottom left), texture offsets and scales.
struct Vector2 {
    float x = 0, y = 0;

    constexpr Vector2() = default;
    constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
    static constexpr Vector2 zero() { return {0, 0}; }
    static constexpr Vector2 one() { return {1, 1}; }

    constexpr Vector2 operator+(const Vector2& o) const { return {x + o.x, y + o.y}; }
    constexpr Vector2 operator-(const Vector2& o) const { return {x - o.x, y - o.y}; }
    constexpr Vector2 operator-() const { return {-x, -y}; }
    constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
    Vector2& operator+=(const Vector2& o) { return *this = *this + o; }
    Vector2& operator-=(const Vector2& o) { return *this = *this - o; }
    constexpr bool operator==(const Vector2& o) const = default;

    float sqrMagnitude() const { return x * x + y * y; }
    float magnitude() const { return std::sqrt(sqrMagnitude()); }
    static Vector2 Lerp(const Vector2& a, const Vector2& b, float t) {
        // Clamping keeps the result between a and b: from 2 to 6, t = 1.5 gives 6 rather than 8.
        t = Mathf::Clamp01(t);
        return a + (b - a) * t;
    }
};

// Four components: shader vector properties.
struct Vector4 {
    float x = 0, y = 0, z = 0, w = 0;
    constexpr bool operator==(const Vector4& o) const = default;
};

}  // namespace sb
