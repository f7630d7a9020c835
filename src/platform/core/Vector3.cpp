/*
 * Measures and interpolates directions by angle, with separate handling for inputs that leave the
 * angle or the rotation axis undefined.
 */
#include "platform/core/Vector3.h"

#include "platform/core/Quaternion.h"

namespace sb {

float Vector3::Angle(const Vector3& a, const Vector3& b) {
    float d = std::sqrt(a.sqrMagnitude() * b.sqrMagnitude());
    if (d < 1e-15f) return 0.0f;
    // Rounding can push the cosine slightly past 1, where acos would return NaN.
    return std::acos(Mathf::Clamp(Dot(a, b) / d, -1.0f, 1.0f)) * Mathf::Rad2Deg;
}

Vector3 Vector3::Slerp(const Vector3& a, const Vector3& b, float t) {
    t = Mathf::Clamp01(t);
    float la = a.magnitude(), lb = b.magnitude();
    if (la < 1e-6f || lb < 1e-6f) return Lerp(a, b, t);
    Vector3 na = a / la, nb = b / lb;
    // Length is interpolated apart from direction: 2 to 4 at t = 0.5 gives 3.
    float len = la + (lb - la) * t;
    float d = Mathf::Clamp(Dot(na, nb), -1.0f, 1.0f);
    // Nearly parallel vectors give a cross product too short for a reliable axis.
    if (d > 0.9995f) return Lerp(na, nb, t).normalized() * len;
    Vector3 axis;
    if (d < -0.9995f) {
        // Opposite directions: rotate about any axis perpendicular to `a`.
        axis = Cross(na, std::fabs(na.y) < 0.9f ? up() : right()).normalized();
    } else {
        axis = Cross(na, nb).normalized();
    }
    float angle = std::acos(d) * Mathf::Rad2Deg * t;
    return (Quaternion::AngleAxis(angle, axis) * na) * len;
}

}  // namespace sb
