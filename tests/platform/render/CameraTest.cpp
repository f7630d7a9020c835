// Cameras: rays and point conversions (perspective and orthographic), matrices, lookup.
#include "platform/render/Camera.h"

#include <cmath>

#include <gtest/gtest.h>
#include <glm/vec4.hpp>

#include "TestEngine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

namespace sb {
namespace {

// With 800 by 600 pixels the aspect is 1.333. The tangent of 30 degrees, 0.577, is half the view
// height at distance 1 for a 60 degree vertical field of view; half the width there is 0.577 *
// 1.333 = 0.770.
constexpr float kAspect = 800.0f / 600.0f;
const float kTan30 = std::tan(30.0f * Mathf::Deg2Rad);

class CameraProjection : public testing::Test {
protected:
    // Pixel conversions depend on the screen size, and it has to agree with kAspect.
    void SetUp() override { engine_->input().SetScreenSize(800, 600); }
    // Each call adds another object to the same scene, so a test can hold several cameras with
    // different poses.
    Camera& MakeCamera(const Vector3& position = {}, const Vector3& euler = {}) {
        GameObject& o = engine_->scene().CreateObject("Cam");
        o.transform().setPosition(position);
        o.transform().setEulerAngles(euler);
        return *o.AddComponent<Camera>();
    }
    std::unique_ptr<Engine> engine_ = test::MakeEngine();
};

TEST_F(CameraProjection, ScreenPointToRayMatchesFieldOfViewAndAspect) {
    struct Case {
        Vector3 euler, pixel, direction;  // direction before normalising
    };
    for (const Case& c : {
             // Pixel (0, 0) is the bottom left corner and (800, 600) the top right; the centre
             // looks straight ahead. A yaw of 90 degrees turns forward from +z to +x.
             Case{{0, 0, 0}, {400, 300, 0}, {0, 0, 1}},
             Case{{0, 0, 0}, {800, 600, 0}, {kTan30 * kAspect, kTan30, 1}},
             Case{{0, 0, 0}, {0, 0, 0}, {-kTan30 * kAspect, -kTan30, 1}},
             Case{{0, 0, 0}, {0, 300, 0}, {-kTan30 * kAspect, 0, 1}},
             Case{{0, 90, 0}, {400, 300, 0}, {1, 0, 0}},
             Case{{0, 90, 0}, {400, 600, 0}, {1, kTan30, 0}},
         }) {
        Camera& cam = MakeCamera({1, 2, 3}, c.euler);
        Ray ray = cam.ScreenPointToRay(c.pixel);
        Vector3 dir = c.direction.normalized();
        EXPECT_TRUE(Vector3::Approximately(ray.direction, dir))
            << c.pixel.x << "," << c.pixel.y << " yaw " << c.euler.y;
        // The ray starts on the near plane.
        EXPECT_NEAR(Vector3::Dot(ray.origin - Vector3(1, 2, 3), cam.transform().forward()), 0.3f,
                    1e-4f);
    }
}

TEST_F(CameraProjection, ViewportToWorldPointAndRoundTrips) {
    Camera& cam = MakeCamera({1, 2, 3});
    // Left edge, top edge, one unit ahead: x = 1 - 0.770, y = 2 + 0.577, z = 3 + 1.
    EXPECT_TRUE(Vector3::Approximately(cam.ViewportToWorldPoint({0, 1, 1}),
                                       {1 - kTan30 * kAspect, 2 + kTan30, 4}));

    Camera& turned = MakeCamera({5, 1, -2}, {20, 35, 10});
    turned.setRect({0.5f, 0, 0.5f, 1});
    // Read right to left: world to camera first, then camera to clip space.
    glm::mat4 viewProjection = turned.projectionMatrix() * turned.worldToCameraMatrix();
    for (Vector3 world : {Vector3(5, 1, 8), Vector3(12, -3, 4), Vector3(0, 6, 20)}) {
        Vector3 screen = turned.WorldToScreenPoint(world);
        EXPECT_TRUE(Vector3::Approximately(turned.ScreenToWorldPoint(screen), world, 1e-3f));
        // The matrices agree with the conversions.
        glm::vec4 clip = viewProjection * glm::vec4(world.glm(), 1.0f);
        Vector3 viewport = turned.WorldToViewportPoint(world);
        // Viewport coordinates run from 0 to 1 and clip coordinates, after the divide, from -1 to
        // 1, so 0.75 becomes 0.5.
        EXPECT_NEAR(clip.x / clip.w, viewport.x * 2 - 1, 1e-4f);
        EXPECT_NEAR(clip.y / clip.w, viewport.y * 2 - 1, 1e-4f);
        EXPECT_NEAR(clip.w, viewport.z, 1e-3f);
        // The camera covers the right half of the screen, pixels 400 to 800: viewport x 0.5 lands
        // on pixel 600.
        EXPECT_NEAR(screen.x, 400 + viewport.x * 400, 1e-2f);
    }
    // Depth 0.3 is the near plane and 1000 the far plane; they must map to -1 and 1 after the
    // divide.
    glm::vec4 nearPoint =
        viewProjection * glm::vec4(turned.ViewportToWorldPoint({0.2f, 0.7f, 0.3f}).glm(), 1);
    glm::vec4 farPoint =
        viewProjection * glm::vec4(turned.ViewportToWorldPoint({0.2f, 0.7f, 1000}).glm(), 1);
    EXPECT_NEAR(nearPoint.z / nearPoint.w, -1.0f, 1e-3f);
    EXPECT_NEAR(farPoint.z / farPoint.w, 1.0f, 1e-3f);
}

TEST_F(CameraProjection, OrthographicRaysAreParallelAndSpanTheSize) {
    Camera& cam = MakeCamera({0, 10, 0}, {90, 0, 0});  // looking straight down
    cam.setOrthographic(true);
    // The size is half the view height: 5 shows 10 units vertically and 13.33 horizontally.
    // Looking down, the top of the screen points to +z, so the top right pixel starts at z = 5.
    cam.setOrthographicSize(5);
    struct Case {
        Vector3 pixel, origin;
    };
    for (const Case& c :
         {Case{{400, 300, 0}, {0, 9.7f, 0}}, Case{{800, 600, 0}, {5 * kAspect, 9.7f, 5}},
          Case{{0, 300, 0}, {-5 * kAspect, 9.7f, 0}}}) {
        Ray ray = cam.ScreenPointToRay(c.pixel);
        EXPECT_TRUE(Vector3::Approximately(ray.direction, {0, -1, 0}));
        EXPECT_TRUE(Vector3::Approximately(ray.origin, c.origin)) << c.pixel.x << "," << c.pixel.y;
    }
    Vector3 world(3, 0, 2);
    Vector3 screen = cam.WorldToScreenPoint(world);
    // Screen z holds the distance along the view direction, here from y = 10 down to 0.
    // ScreenToWorldPoint needs it to find the point again.
    EXPECT_NEAR(screen.z, 10.0f, 1e-4f);
    EXPECT_TRUE(Vector3::Approximately(cam.ScreenToWorldPoint(screen), world, 1e-4f));
}

TEST(CameraLookup, MainIsTheFirstEnabledCameraOnAnActiveMainCameraObject) {
    auto engine = test::MakeEngine();
    // The first three objects each miss one condition for Main: no tag, a disabled component, an
    // inactive object.
    test::AddSceneText(*engine, R"({"objects": [
        {"name": "Untagged", "components": [{"type": "Camera", "depth": -1}]},
        {"name": "Off", "tag": "MainCamera", "components": [{"type": "Camera", "enabled": false}]},
        {"name": "Hidden", "tag": "MainCamera", "active": false, "components": [{"type": "Camera"}]},
        {"name": "Main", "tag": "MainCamera", "components": [{"type": "Camera", "depth": 2}]},
        {"name": "Hud", "components": [{"type": "Camera", "depth": 1, "orthographic": true}]}]})");
    Camera* main = Camera::Main(engine->scene());
    ASSERT_NE(main, nullptr);
    EXPECT_EQ(main->gameObject().name, "Main");

    std::vector<std::string> order;
    for (Camera* c : Camera::AllEnabled(engine->scene()))
        order.push_back(c->gameObject().name);
    // Sorted by depth, -1, 1, 2, not by scene order, where Hud comes last.
    EXPECT_EQ(order, (std::vector<std::string>{"Untagged", "Hud", "Main"}));
    EXPECT_EQ(Camera::Current(engine->scene()), main);  // the one drawn on top

    main->gameObject().SetActive(false);
    // The other tagged cameras are disabled or hidden, so nothing takes over as Main, while
    // Current moves to the highest depth left.
    EXPECT_EQ(Camera::Main(engine->scene()), nullptr);
    EXPECT_EQ(Camera::Current(engine->scene())->gameObject().name, "Hud");
}

}  // namespace
}  // namespace sb
