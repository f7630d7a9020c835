/*
 * Chooses which camera to use and converts points between screen, viewport, camera and world
 * space. The conversions are chained: the screen functions go through the viewport, and the
 * viewport functions go through camera space using the transform's position and rotation. Nothing
 * is cached, so results follow the current screen size, rect and transform. The matrices describe
 * the same view for drawing, so a change to the projection must be made in both places.
 */
#include "platform/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

namespace sb {

Camera* Camera::Main(Scene& scene) {
    Camera* found = nullptr;
    scene.ForEachObject([&](GameObject& o) {
        // Returning from the lambda does not end the walk, so `found` makes the remaining visits
        // do nothing and preserves the first match.
        if (found || !o.activeInHierarchy() || !o.CompareTag(kMainCameraTag)) return;
        std::vector<Camera*> cameras;
        o.GetComponents(cameras);
        for (Camera* c : cameras) {
            if (c->enabled()) {
                found = c;
                return;
            }
        }
    });
    return found;
}

std::vector<Camera*> Camera::AllEnabled(Scene& scene) {
    std::vector<Camera*> all = scene.FindObjectsOfType<Camera>();
    std::erase_if(all, [](const Camera* c) { return !c->enabled(); });
    // Stability keeps scene order among equal depths, which Current() depends on: with depths 0,
    // 1, 1 it takes the later of the two at depth 1.
    std::stable_sort(all.begin(), all.end(),
                     [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
    return all;
}

Camera* Camera::Current(Scene& scene) {
    std::vector<Camera*> all = AllEnabled(scene);
    return all.empty() ? nullptr : all.back();
}

Rect Camera::pixelRect() const {
    const auto w = static_cast<float>(input().screenWidth());
    const auto h = static_cast<float>(input().screenHeight());
    // A rect of {0.5, 0, 0.5, 1} on a 1920 by 1080 screen gives {960, 0, 960, 1080}, and aspect()
    // is then about 0.89.
    return {rect_.x * w, rect_.y * h, rect_.width * w, rect_.height * h};
}

float Camera::aspect() const {
    Rect r = pixelRect();
    return r.width / r.height;
}

Vector3 Camera::ViewportToCamera(const Vector3& v) const {
    // In perspective the visible half height grows with distance: at 60 degrees and z 10 it is
    // tan(30°) * 10, about 5.77, so viewport y 0, 0.5 and 1 map to -5.77, 0 and 5.77. In
    // orthographic mode z has no effect on it.
    float halfHeight =
        orthographic_ ? orthographicSize_ : std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad) * v.z;
    float halfWidth = halfHeight * aspect();
    return {(2.0f * v.x - 1.0f) * halfWidth, (2.0f * v.y - 1.0f) * halfHeight, v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    const Transform& t = transform();
    return t.position() + t.rotation() * ViewportToCamera(viewport);
}

Ray Camera::ViewportPointToRay(const Vector3& viewport) const {
    const Transform& t = transform();
    Vector3 origin = ViewportToWorldPoint({viewport.x, viewport.y, near_});
    // Perspective needs a near distance above 0; at 0 the origin would coincide with the camera's
    // position and leave no direction.
    Vector3 direction = orthographic_ ? t.forward() : (origin - t.position()).normalized();
    return {origin, direction};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Transform& t = transform();
    Vector3 local = Quaternion::Inverse(t.rotation()) * (world - t.position());
    // Undoes ViewportToCamera(), so the two formulas must stay in step. Behind a perspective
    // camera local.z is negative, which mirrors x and y, so check the returned z before using
    // them.
    float halfHeight = orthographic_ ? orthographicSize_
                                     : std::tan(fieldOfView_ * 0.5f * Mathf::Deg2Rad) * local.z;
    float halfWidth = halfHeight * aspect();
    return {(local.x / halfWidth + 1.0f) * 0.5f, (local.y / halfHeight + 1.0f) * 0.5f, local.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& v) const {
    Rect r = pixelRect();
    return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Rect r = pixelRect();
    return {(s.x - r.x) / r.width, (s.y - r.y) / r.height, s.z};
}

Ray Camera::ScreenPointToRay(const Vector3& screenPixels) const {
    return ViewportPointToRay(ScreenToViewportPoint(screenPixels));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screenPixels) const {
    // z must carry the wanted distance; in perspective a z of 0 yields the camera's own position
    // whatever the pixel.
    return ViewportToWorldPoint(ScreenToViewportPoint(screenPixels));
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::mat4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic_) {
        // orthographicSize_ is half the height, the same extent ViewportToCamera() uses, so matrix
        // and point conversions agree.
        float h = orthographicSize_, w = h * a;
        return glm::orthoLH_NO(-w, w, -h, h, near_, far_);
    }
    return glm::perspectiveLH_NO(fieldOfView_ * Mathf::Deg2Rad, a, near_, far_);
}

glm::mat4 Camera::worldToCameraMatrix() const {
    const Transform& t = transform();
    // Built from position and rotation only; adding the transform's scale would make drawing
    // disagree with WorldToViewportPoint().
    glm::mat4 cameraToWorld =
        glm::translate(glm::mat4(1.0f), t.position().glm()) * glm::mat4_cast(t.rotation().glm());
    return glm::inverse(cameraToWorld);
}

// Ties property names to accessor pairs. The names are plain strings, so renaming an accessor does
// not rename its property.
SB_REGISTER_COMPONENT(Camera) {
    t.Property("fieldOfView", &Camera::fieldOfView, &Camera::setFieldOfView);
    t.Property("orthographic", &Camera::orthographic, &Camera::setOrthographic);
    t.Property("orthographicSize", &Camera::orthographicSize, &Camera::setOrthographicSize);
    t.Property("nearClipPlane", &Camera::nearClipPlane, &Camera::setNearClipPlane);
    t.Property("farClipPlane", &Camera::farClipPlane, &Camera::setFarClipPlane);
    t.Property("rect", &Camera::rect, &Camera::setRect);
    t.Property("depth", &Camera::depth, &Camera::setDepth);
    t.Property("clearFlags", &Camera::clearFlags, &Camera::setClearFlags);
    t.Property("backgroundColor", &Camera::backgroundColor, &Camera::setBackgroundColor);
    t.Property("cullingMask", &Camera::cullingMask, &Camera::setCullingMask);
}

}  // namespace sb
