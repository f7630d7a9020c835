#pragma once
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace sb {

// A ray with a unit direction.
struct Ray {
    Vector3 origin;
    Vector3 direction{0, 0, 1};
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// An axis-aligned rectangle: x, y is the lower-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;
    bool Contains(const Vector2& p) const {
        return p.x >= x && p.x < x + width && p.y >= y && p.y < y + height;
    }
    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool operator==(const Rect& o) const = default;
};

}  // namespace sb
