#include "platform/core/Quaternion.h"

#include <cmath>

namespace sb {

namespace {
// Angles within this many degrees of a whole number read back as that number, so yaws written as
// whole numbers survive the round trip through the quaternion exactly.
constexpr float kSnapDegrees = 1e-3f;

float NormaliseDegrees(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    float nearest = std::round(r);
    if (std::fabs(r - nearest) < kSnapDegrees) r = nearest;
    if (r >= 360.0f) r -= 360.0f;
    return r == 0.0f ? 0.0f : r;  // no -0: a turn about one axis has signed zeros in the others
}
}  // namespace

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
    // A turn about one axis (a spin, a yaw) is that axis's half-angle quaternion: the product
    // below with two identities gives the same numbers but for the signs of its zeros.
    if (ex == 0.0f && ez == 0.0f) {
        const float h = ey * Mathf::Deg2Rad * 0.5f;
        return {0.0f, std::sin(h), 0.0f, std::cos(h)};
    }
    if (ey == 0.0f && ez == 0.0f) {
        const float h = ex * Mathf::Deg2Rad * 0.5f;
        return {std::sin(h), 0.0f, 0.0f, std::cos(h)};
    }
    if (ex == 0.0f && ey == 0.0f) {
        const float h = ez * Mathf::Deg2Rad * 0.5f;
        return {0.0f, 0.0f, std::sin(h), std::cos(h)};
    }
    glm::quat qx = glm::angleAxis(ex * Mathf::Deg2Rad, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(ey * Mathf::Deg2Rad, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(ez * Mathf::Deg2Rad, glm::vec3(0, 0, 1));
    return Quaternion(qy * qx * qz);
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
    Vector3 n = axis.normalized();
    if (n.sqrMagnitude() == 0.0f) return identity();
    return Quaternion(glm::angleAxis(degrees * Mathf::Deg2Rad, n.glm()));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
    Vector3 f = forward.normalized();
    if (f.sqrMagnitude() == 0.0f) return identity();
    Vector3 r = Vector3::Cross(up, f);
    if (r.sqrMagnitude() < 1e-12f) {
        // `up` parallel to `forward`: pick any perpendicular right axis.
        r = Vector3::Cross(std::fabs(f.y) < 0.9f ? Vector3::up() : Vector3::right(), f);
    }
    r = r.normalized();
    Vector3 u = Vector3::Cross(f, r);
    glm::mat3 m(r.glm(), u.glm(), f.glm());  // columns: x, y, z axes
    return Quaternion(glm::normalize(glm::quat_cast(m)));
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
    Vector3 a = from.normalized(), b = to.normalized();
    if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity();
    float d = Vector3::Dot(a, b);
    if (d > 0.999999f) return identity();
    if (d < -0.999999f) {
        Vector3 axis = Vector3::Cross(Vector3::right(), a);
        if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up(), a);
        return AngleAxis(180.0f, axis);
    }
    Vector3 c = Vector3::Cross(a, b);
    return Quaternion(c.x, c.y, c.z, 1.0f + d).normalized();
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
    return Quaternion(glm::slerp(a.glm(), b.glm(), Mathf::Clamp01(t)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
    t = Mathf::Clamp01(t);
    float s = Dot(a, b) < 0 ? -1.0f : 1.0f;
    Quaternion q(a.x + (s * b.x - a.x) * t, a.y + (s * b.y - a.y) * t, a.z + (s * b.z - a.z) * t,
                 a.w + (s * b.w - a.w) * t);
    return q.normalized();
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
    float d = std::fmin(std::fabs(Dot(a, b)), 1.0f);
    return d > 1.0f - 1e-6f ? 0.0f : std::acos(d) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDeg) {
    float angle = Angle(from, to);
    if (angle == 0.0f) return to;
    return Slerp(from, to, std::fmin(1.0f, maxDeg / angle));
}

Quaternion Quaternion::normalized() const {
    float m = std::sqrt(x * x + y * y + z * z + w * w);
    if (m < 1e-12f) return identity();
    // Divided, not multiplied by the reciprocal: that differs in the last bit, and the bit shows in
    // positions and angles the game writes out.
    return {x / m, y / m, z / m, w / m};
}

Vector3 Quaternion::eulerAngles() const {
    // Rotation matrix of q = y * x * z; m[col][row] in glm.
    glm::mat3 m = glm::mat3_cast(glm::normalize(glm()));
    // Row 1, column 2 holds -sin(x).
    float sx = -m[2][1];
    sx = Mathf::Clamp(sx, -1.0f, 1.0f);
    float ex, ey, ez;
    if (std::fabs(sx) < 0.9999995f) {
        ex = std::asin(sx);
        ey = std::atan2(m[2][0], m[2][2]);
        ez = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold the z rotation into y.
        ex = sx > 0 ? Mathf::PI * 0.5f : -Mathf::PI * 0.5f;
        ey = std::atan2(-m[0][2], m[0][0]);
        ez = 0.0f;
    }
    return {NormaliseDegrees(ex * Mathf::Rad2Deg), NormaliseDegrees(ey * Mathf::Rad2Deg),
            NormaliseDegrees(ez * Mathf::Rad2Deg)};
}

}  // namespace sb
