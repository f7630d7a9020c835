#pragma once
// A generic 3D button: an object with a collider and this component, which only raises
// `clicked` when a tap completes on it; the component that consumes the click reads and clears
// the flag (SceneLinkButton, for one). The pointer is the input map's press button
// (PressButtonName) at the mouse position; a ray of `rayCamera` through the pointer, up to
// kRayReach units, tests this object's own collider only (nothing in front of it can block it).
//
// A press on the collider starts a tap; once the pointer has strayed more than
// sqrt(kCancelSquaredPixels) pixels from where it went down (in any frame up to and including
// the release) the tap is cancelled for good, even if the pointer comes back. A release without
// such travel, over the collider, is a click. A click is visible from the release until the
// start of this button's next update. Without a ray camera presses are ignored.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"

namespace sb {

class Camera;

class TouchButton3D : public Behaviour {
public:
    static constexpr float kRayReach = 100.0f;              // world units from the ray camera
    static constexpr float kCancelSquaredPixels = 5000.0f;  // about 70.7 pixels

    Handle<Camera> rayCamera;       // scene data; replaced by overrideCamera, or by a consumer
    Handle<Camera> overrideCamera;  // scene data, optional
    Vector2 pressStart;             // pixels, where the current press began
    bool moved = false;             // the current press strayed too far: no click
    bool pressed = false;           // a press began on the collider
    bool clicked = false;           // a completed tap, read and cleared by the consumer

    // Start message.
    void InitTouchButton();
    // Per-frame message.
    void TouchButtonUpdate();

private:
    bool RayHitsOwnCollider() const;
};

}  // namespace sb
