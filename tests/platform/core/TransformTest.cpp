// Transforms: Euler read-back, parent changes keeping the world pose, own-axis moves.
#include <gtest/gtest.h>

#include "TestEngine.h"

namespace sb {
namespace {

// The comparisons are exact on purpose, so an angle that comes back as 89.99999 fails here.
TEST(Transform, WholeNumberEulerAnglesReadBackExactly) {
    auto engine = test::MakeEngine();
    Transform& t = engine->scene().CreateObject("t").transform();
    for (float yaw : {0.0f, 90.0f, 180.0f, 270.0f, -90.0f, 450.0f, 1.0f, 359.0f}) {
        t.setEulerAngles({0, yaw, 0});
        // Brings the angle into 0 up to but not including 360. The inner fmod keeps the sign, so
        // -90 stays -90, becomes 270 after adding 360 and is left alone by the outer one; 450 goes
        // 90, 450, 90.
        float expected = std::fmod(std::fmod(yaw, 360.0f) + 360.0f, 360.0f);
        EXPECT_EQ(t.eulerAngles().y, expected) << yaw;
        // Through a quaternion write the snap still gives the whole number.
        t.setRotation(Quaternion::Euler(10, yaw, 0));
        EXPECT_EQ(t.eulerAngles().y, expected) << yaw;
        EXPECT_EQ(t.eulerAngles().x, 10.0f) << yaw;
    }
    // The snap must be narrow: 89.7 is only 0.3 degrees from a whole number and still has to
    // survive.
    t.setEulerAngles({0, 89.7f, 0});
    EXPECT_FLOAT_EQ(t.eulerAngles().y, 89.7f);
}

TEST(Transform, YawPlusNinetyTurnsForwardXIntoMinusZ) {
    auto engine = test::MakeEngine();
    Transform& t = engine->scene().CreateObject("t").transform();
    t.setEulerAngles({0, 90, 0});
    EXPECT_TRUE(Vector3::Approximately(t.TransformDirection({1, 0, 0}), {0, 0, -1}));
    t.Translate({2, 0, 0});  // own axes, rotation only
    EXPECT_TRUE(Vector3::Approximately(t.position(), {0, 0, -2}));
}

// Attaching has to rewrite the child's local values. Its world offset from the parent is (-9, 2,
// 3); undoing the 90 degree yaw and the scale of 2 gives a local position of (-1.5, 1, -4.5).
TEST(Transform, ChangingTheParentKeepsTheWorldPose) {
    auto engine = test::MakeEngine();
    Transform& parent = engine->scene().CreateObject("p").transform();
    Transform& child = engine->scene().CreateObject("c").transform();
    parent.setPosition({10, 0, 0});
    parent.setEulerAngles({0, 90, 0});
    parent.setLocalScale({2, 2, 2});
    child.setPosition({1, 2, 3});
    child.setEulerAngles({0, 45, 0});
    child.SetParent(&parent);
    EXPECT_TRUE(Vector3::Approximately(child.position(), {1, 2, 3}));
    EXPECT_NEAR(child.eulerAngles().y, 45.0f, 1e-3f);
    EXPECT_TRUE(Vector3::Approximately(child.lossyScale(), {1, 1, 1}));
    // Proves that the link is live: moving the parent by 5 takes the child from y 2 to y 7, and
    // detaching afterwards must keep that moved pose.
    parent.Translate({0, 5, 0}, Space::World);
    EXPECT_TRUE(Vector3::Approximately(child.position(), {1, 7, 3}));
    child.SetParent(nullptr);
    EXPECT_TRUE(Vector3::Approximately(child.position(), {1, 7, 3}));
    EXPECT_EQ(engine->scene().roots().size(), 2u);
    // A transform cannot become a child of its own child.
    child.SetParent(&parent);
    // The request is ignored without an exception. Accepting it would form a loop, and a walk from
    // the child up to its root would not end.
    parent.SetParent(&child);
    EXPECT_EQ(parent.parent(), nullptr);
}

TEST(Transform, PointsIncludeScaleDirectionsDoNot) {
    auto engine = test::MakeEngine();
    Transform& t = engine->scene().CreateObject("t").transform();
    t.setPosition({1, 0, 0});
    t.setLocalScale({-2, 1, 1});  // mirrored
    // Scale, then rotation, then position: 1 * -2 + 1 = -1. The direction below skips scale and
    // position, so the mirroring does not flip it.
    EXPECT_TRUE(Vector3::Approximately(t.TransformPoint({1, 0, 0}), {-1, 0, 0}));
    EXPECT_TRUE(Vector3::Approximately(t.TransformDirection({1, 0, 0}), {1, 0, 0}));
    // The inverse undoes the steps in reverse order: (-1 - 1) / -2 = 1.
    EXPECT_TRUE(Vector3::Approximately(t.InverseTransformPoint({-1, 0, 0}), {1, 0, 0}));
}

// Builds the chain A, B, C, since the second argument of CreateObject is the parent. Find follows
// a slash-separated path starting below the object it is called on, whereas FindDeep searches
// further down for a bare name.
TEST(Transform, ChildLookupByNameAndPath) {
    auto engine = test::MakeEngine();
    GameObject& a = engine->scene().CreateObject("A");
    GameObject& b = engine->scene().CreateObject("B", &a.transform());
    GameObject& c = engine->scene().CreateObject("C", &b.transform());
    EXPECT_EQ(a.transform().Find("B/C"), &c.transform());
    EXPECT_EQ(a.transform().Find("C"), nullptr);  // direct children only per segment
    EXPECT_EQ(a.transform().FindDeep("C"), &c.transform());
    EXPECT_EQ(c.path(), "/A/B/C");
}

}  // namespace
}  // namespace sb
