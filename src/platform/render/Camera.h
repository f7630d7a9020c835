#pragma once
// A view of the scene. Left-handed like the world: in camera space +x is right, +y up and the
// camera looks along +z; scale of the camera's transform is ignored.
//
// Spaces used by the conversions:
//   screen    pixels, origin at the bottom left of the screen (Input::screenWidth/Height);
//   viewport  0..1 across this camera's `rect` (normalised screen rectangle), origin bottom left;
//   z         in every ...Point result and argument: distance in world units along the camera's
//             forward axis (not along the ray).
// Rays start on the near plane; perspective rays leave the camera's position, orthographic rays
// run along the forward axis.
//
// projectionMatrix() * worldToCameraMatrix() takes a world point to clip space with the camera's
// +z kept as the depth axis: normalised x, y in -1..1 across the viewport, z -1 at the near plane
// and +1 at the far plane (GL's left-handed clip space, so no axis flip is needed).
//
// Draw order: enabled cameras of active objects by ascending `depth` (AllEnabled); overlays
// (ScreenTexture, ScreenText) after all cameras. `cullingMask` bit i draws objects of layer i.
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Vector3.h"

namespace sb {

class Scene;

// What a camera clears its viewport to before drawing (scene files give the number).
enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Behaviour {
public:
    static constexpr const char* kMainCameraTag = "MainCamera";

    Camera() = default;
    Camera(const Camera& o) = default;

    // The first camera in scene order that is enabled, on an active object tagged "MainCamera";
    // null when there is none.
    static Camera* Main(Scene& scene);
    // Every enabled camera on an active object, by ascending depth (scene order among equals).
    static std::vector<Camera*> AllEnabled(Scene& scene);
    // The engine's current camera outside rendering (touch picking in per-frame code): the
    // enabled camera drawn last, i.e. the one on top (greatest depth, last in scene order).
    static Camera* Current(Scene& scene);

    // Vertical field of view in degrees (perspective).
    float fieldOfView() const { return fieldOfView_; }
    void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
    bool orthographic() const { return orthographic_; }
    void setOrthographic(bool on) { orthographic_ = on; }
    // Half the viewport's height in world units (orthographic).
    float orthographicSize() const { return orthographicSize_; }
    void setOrthographicSize(float size) { orthographicSize_ = size; }
    float nearClipPlane() const { return near_; }
    void setNearClipPlane(float d) { near_ = d; }
    float farClipPlane() const { return far_; }
    void setFarClipPlane(float d) { far_ = d; }
    // Normalised screen rectangle this camera draws into.
    Rect rect() const { return rect_; }
    void setRect(const Rect& r) { rect_ = r; }
    float depth() const { return depth_; }
    void setDepth(float d) { depth_ = d; }
    CameraClearFlags clearFlags() const { return clearFlags_; }
    void setClearFlags(CameraClearFlags flags) { clearFlags_ = flags; }
    Color backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const Color& c) { backgroundColor_ = c; }
    int cullingMask() const { return cullingMask_; }
    void setCullingMask(int mask) { cullingMask_ = mask; }
    bool DrawsLayer(int layer) const {
        return layer >= 0 && layer < 32 && ((static_cast<uint32_t>(cullingMask_) >> layer) & 1u);
    }

    // The viewport in screen pixels, and its width over its height.
    Rect pixelRect() const;
    float pixelWidth() const { return pixelRect().width; }
    float pixelHeight() const { return pixelRect().height; }
    float aspect() const;

    Ray ScreenPointToRay(const Vector3& screenPixels) const;
    Ray ViewportPointToRay(const Vector3& viewport) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    Vector3 ScreenToWorldPoint(const Vector3& screenPixels) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 ViewportToScreenPoint(const Vector3& viewport) const;
    Vector3 ScreenToViewportPoint(const Vector3& screenPixels) const;

    glm::mat4 projectionMatrix() const;
    glm::mat4 worldToCameraMatrix() const;

private:
    // Camera-space point at viewport (x, y) and forward distance z.
    Vector3 ViewportToCamera(const Vector3& viewport) const;

    float fieldOfView_ = 60.0f;
    bool orthographic_ = false;
    float orthographicSize_ = 5.0f;
    float near_ = 0.3f;
    float far_ = 1000.0f;
    Rect rect_{0, 0, 1, 1};
    float depth_ = 0.0f;
    CameraClearFlags clearFlags_ = CameraClearFlags::Skybox;
    Color backgroundColor_{0.19f, 0.30f, 0.47f, 0.0f};
    int cullingMask_ = -1;
};

}  // namespace sb
