#pragma once
// Scrolls `scrollTarget` up and down with the finger and lets it coast after a flick; a tap on
// an item named HighlightTargetName toggles that item's TapHighlight.
//
// A drag begins when the first touch comes down on a collider tagged ScrollAreaTag (rays as
// TouchRay: from Camera::Current, no length limit; a ray that hits nothing changes nothing).
// Each frame the touch moves, the target moves along its local y by kUnitsPerPixel x the
// frame's movement. At the lift, a last frame's movement above kFlickPixels keeps coasting at
// that per-frame amount for |movement| x kHoldPerPixel s, then slows to a stop within the next
// second; a slower lift stops at once. A touch that never moved more than kTapPixels in a frame
// is a tap on whatever its touch-down hit.
//
// Per-frame amounts (60 frames per second); the coast's clock is game time.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector2.h"

namespace sb {

class Collider;

class TouchDragControl : public Behaviour {
public:
    static constexpr float kUnitsPerPixel = 0.03f;  // scroll units per pixel, per frame
    static constexpr float kFlickPixels = 7.0f;     // a last movement above this coasts
    static constexpr float kTapPixels = 0.5f;       // more in one frame: not a tap
    static constexpr float kHoldPerPixel = 0.005f;  // seconds of full coast per pixel

    Handle<Transform> scrollTarget;  // scene data
    // The collider the last touch-down hit, kept until the next touch-down that hits one.
    Handle<Collider> touchHit;
    bool dragging = false;     // the current touch began on a scroll area
    Vector2 lastDelta;         // pixels: the touch's movement in its last frame
    float releaseTime = 0.0f;  // game time the coast began
    bool coasting = false;
    float coastSpeed = 0.0f;  // pixels per frame while coasting
    bool movedFar = false;    // the drag moved more than kTapPixels in some frame

    // Per-frame message.
    void DragScrollUpdate();

private:
    void Scroll(float pixels);
    void TouchStep();
    void CoastStep();
};

}  // namespace sb
