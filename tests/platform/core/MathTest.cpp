/*
 * Checks the engine's angle, vector and interpolation helpers against worked values, with no state
 * shared between tests. Much of it sends Euler angles through Quaternion::Euler and back through
 * eulerAngles, which has to give the same whole degrees in the range from 0 up to but not
 * including 360. Results that pass through trigonometry or a normalised direction are compared
 * with a tolerance instead. The remaining cases fix what happens at the edges: parameters outside
 * 0..1, opposite or zero vectors, and integer overflow.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace sb {
namespace {

// Rejects NaN as well as infinity, the two results a division by a zero length or a zero sine
// would leave behind.
bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

TEST(MathTest, WholeEulerAnglesReadBackExactly) {
    // Pitch (x) stays clear of 90 and 270. There yaw and roll turn about the same line, so the
    // three angles could not be read back separately.
    const Vector3 cases[] = {
        {0, 0, 0},    {0, 90, 0},   {0, 270, 0},   {0, 359, 0},   {0, 1, 0},      {0, 180, 0},
        {10, 20, 30}, {30, 20, 10}, {20, 30, 10},  {350, 20, 30}, {10, 200, 300}, {45, 0, 0},
        {0, 0, 90},   {89, 0, 0},   {300, 359, 1}, {1, 1, 1},
    };
    for (const Vector3& e : cases) {
        Vector3 back = Quaternion::Euler(e).eulerAngles();
        EXPECT_EQ(back, e) << e.x << "," << e.y << "," << e.z << " read " << back.x << "," << back.y
                           << "," << back.z;
    }
}

// A turn about one axis takes a short way; it must give what the product of the three axis turns
// gives, to the bit (the signs of zeros aside), and read back without negative zeros.
TEST(MathTest, SingleAxisEulerMatchesTheThreeTurnProduct) {
    // The reference result: applied to a vector, the rightmost factor acts first, so the order is
    // roll, then pitch, then yaw. Reordering the factors changes the rotation.
    auto general = [](const Vector3& e) {
        glm::quat qx = glm::angleAxis(e.x * Mathf::Deg2Rad, glm::vec3(1, 0, 0));
        glm::quat qy = glm::angleAxis(e.y * Mathf::Deg2Rad, glm::vec3(0, 1, 0));
        glm::quat qz = glm::angleAxis(e.z * Mathf::Deg2Rad, glm::vec3(0, 0, 1));
        return Quaternion(qy * qx * qz);
    };
    // Covers both zeros, tiny angles, quarter and half turns, and angles of a full turn or more,
    // where the sine or cosine of the half angle vanishes or changes sign.
    const float angles[] = {0.0f,   -0.0f,  1e-6f,  0.5f,   3.0f,    45.0f,
                            90.0f,  179.9f, 180.0f, -90.0f, -179.0f, 270.0f,
                            359.5f, 360.0f, 720.0f, -1e-3f, 3.14159f};
    for (float a : angles) {
        for (int axis = 0; axis < 3; ++axis) {
            // The two components not set below keep Vector3's default, which must be zero for this
            // to be a single-axis turn.
            Vector3 e;
            (axis == 0 ? e.x : axis == 1 ? e.y : e.z) = a;
            SCOPED_TRACE(testing::Message() << "axis " << axis << " angle " << a);
            Quaternion fast = Quaternion::Euler(e), slow = general(e);
            EXPECT_EQ(fast.x, slow.x);  // == holds for 0 and -0 alike
            EXPECT_EQ(fast.y, slow.y);
            EXPECT_EQ(fast.z, slow.z);
            EXPECT_EQ(fast.w, slow.w);
            Vector3 back = fast.eulerAngles();
            // An equality check cannot tell -0 from 0, so the sign bit is read directly.
            EXPECT_FALSE(std::signbit(back.x) || std::signbit(back.y) || std::signbit(back.z));
        }
    }
}

TEST(MathTest, EveryWholeYawReadsBackExactly) {
    for (float pitch : {0.0f, 10.0f, 350.0f}) {
        for (float roll : {0.0f, 30.0f}) {
            for (int yaw = 0; yaw < 360; ++yaw) {
                Vector3 e(pitch, static_cast<float>(yaw), roll);
                // ASSERT ends the test at the first wrong angle instead of reporting up to 2160 of
                // them.
                ASSERT_EQ(Quaternion::Euler(e).eulerAngles(), e)
                    << pitch << "," << yaw << "," << roll;
            }
        }
    }
}

TEST(MathTest, EulerReadingIsWithinAFullTurn) {
    struct Case {
        Vector3 set, read;
    };
    // Readings wrap into one turn: -90 + 360 = 270, 450 - 360 = 90, and 360 itself reads as 0.
    for (Case c : {Case{{0, -90, 0}, {0, 270, 0}}, Case{{0, 450, 0}, {0, 90, 0}},
                   Case{{-10, 0, -30}, {350, 0, 330}}, Case{{0, 360, 0}, {0, 0, 0}}}) {
        EXPECT_EQ(Quaternion::Euler(c.set).eulerAngles(), c.read) << c.set.x << "," << c.set.y;
    }
}

TEST(MathTest, PositiveYawTurnsForwardXToMinusZ) {
    // Fixes the direction of a positive yaw: +z goes to +x, and +x goes to -z. With the opposite
    // sign both results would be mirrored.
    EXPECT_TRUE(
        Vector3::Approximately(Quaternion::Euler(0, 90, 0) * Vector3::right(), Vector3(0, 0, -1)));
    EXPECT_TRUE(
        Vector3::Approximately(Quaternion::Euler(0, 90, 0) * Vector3::forward(), Vector3::right()));
}

TEST(MathTest, LerpsClampTheirParameter) {
    struct Case {
        float a, b, t, result;
    };
    // Without the clamp, t = -1 would give -10 and t = 2 would give 20. The last case runs
    // downwards: 10 - 10 * 0.25 = 7.5.
    for (Case c : {Case{0, 10, -1, 0}, Case{0, 10, 2, 10}, Case{0, 10, 0.25f, 2.5f},
                   Case{10, 0, 0.25f, 7.5f}}) {
        EXPECT_FLOAT_EQ(Mathf::Lerp(c.a, c.b, c.t), c.result);
    }
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), 3.0f), Vector3::one());
    EXPECT_EQ(Vector3::Lerp(Vector3::zero(), Vector3::one(), -3.0f), Vector3::zero());
}

TEST(MathTest, LerpAngleTakesTheShortArcUnnormalised) {
    struct Case {
        float a, b, t, result;
    };
    // From 350 to 10 the difference of -340 wraps to +20, so halfway is 350 + 10 = 360, not folded
    // back to 0. From 720 to 10, -710 wraps to +10 and gives 730.
    for (Case c : {Case{350, 10, 0.5f, 360}, Case{10, 350, 0.5f, 0}, Case{0, 270, 0.5f, -45},
                   Case{0, 90, 2, 90}, Case{0, 90, -1, 0}, Case{720, 10, 1, 730}}) {
        EXPECT_FLOAT_EQ(Mathf::LerpAngle(c.a, c.b, c.t), c.result) << c.a << "->" << c.b;
    }
}

TEST(MathTest, SlerpOfZeroAndOppositeVectorsIsFinite) {
    // Opposite vectors have no single shortest arc, and the sine of their angle is zero. The
    // checks accept whichever plane is chosen: halfway must have unit length and be perpendicular
    // to the start.
    Vector3 half = Vector3::Slerp(Vector3::right(), Vector3::left(), 0.5f);
    EXPECT_TRUE(Finite(half));
    EXPECT_NEAR(half.magnitude(), 1.0f, 1e-4f);
    EXPECT_NEAR(Vector3::Dot(half, Vector3::right()), 0.0f, 1e-4f);
    EXPECT_TRUE(Finite(Vector3::Slerp(Vector3::up(), Vector3::down(), 0.3f)));
    EXPECT_TRUE(Finite(Vector3::Slerp(Vector3::zero(), Vector3::right(), 0.5f)));
    EXPECT_TRUE(Finite(Vector3::Slerp(Vector3::zero(), Vector3::zero(), 0.5f)));
    EXPECT_TRUE(Vector3::Approximately(Vector3::Slerp(Vector3::right(), Vector3::forward(), 0.5f),
                                       Vector3(1, 0, 1).normalized()));
}

TEST(MathTest, RepeatPingPongMoveTowards) {
    struct Case {
        float value, expected;
    };
    // Repeat(-1, 3) is 2 where fmod would give -1, and the length itself reads as 0. PingPong
    // turns back at 3, so 4 gives 6 - 4 = 2, and 7 is already rising again at 1. MoveTowards stops
    // at its target even when the step is larger.
    for (Case c :
         {Case{Mathf::Repeat(7, 3), 1}, Case{Mathf::Repeat(-1, 3), 2}, Case{Mathf::Repeat(3, 3), 0},
          Case{Mathf::PingPong(1, 3), 1}, Case{Mathf::PingPong(4, 3), 2},
          Case{Mathf::PingPong(7, 3), 1}, Case{Mathf::MoveTowards(0, 10, 3), 3},
          Case{Mathf::MoveTowards(0, 10, 20), 10}, Case{Mathf::MoveTowards(10, 0, 3), 7}}) {
        EXPECT_FLOAT_EQ(c.value, c.expected);
    }
    EXPECT_EQ(Vector3::MoveTowards(Vector3::zero(), Vector3(0, 0, 10), 4), Vector3(0, 0, 4));
}

TEST(MathTest, LookRotationTurnsForwardOntoTheGivenDirection) {
    // Straight up and down are parallel to the usual up vector, so a plain cross product with it
    // would be zero. The longer vectors show that length does not matter.
    for (Vector3 dir : {Vector3(1, 0, 0), Vector3(0, 0, -1), Vector3(1, 2, 3), Vector3(0, 1, 0),
                        Vector3(0, -5, 0)}) {
        Quaternion q = Quaternion::LookRotation(dir);
        EXPECT_TRUE(Vector3::Approximately(q * Vector3::forward(), dir.normalized()))
            << dir.x << "," << dir.y << "," << dir.z;
    }
    // Looking along the horizon must add no roll, which the forward check above would miss.
    Quaternion q = Quaternion::LookRotation(Vector3::right());
    EXPECT_TRUE(Vector3::Approximately(q * Vector3::up(), Vector3::up()));
}

TEST(MathTest, SaturatingAdd) {
    EXPECT_EQ(Mathf::SaturatingAdd(2, 3), 5);
    EXPECT_EQ(Mathf::SaturatingAdd(INT_MAX, 1), INT_MAX);
    EXPECT_EQ(Mathf::SaturatingAdd(INT_MIN, -1), INT_MIN);
    // The sum fits in an int, so large operands alone must not trigger the clamp.
    EXPECT_EQ(Mathf::SaturatingAdd(INT_MAX, INT_MIN), -1);
}

}  // namespace
}  // namespace sb
