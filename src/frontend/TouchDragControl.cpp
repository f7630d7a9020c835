/*
 * Moves a target with the finger and keeps it moving after a flick. While a touch exists TouchStep
 * runs, otherwise CoastStep does, so a finger on the screen suspends a coast. The two share
 * lastDelta and coastSpeed: the lift leaves its last movement there, and the coast takes its hold
 * time from the first and its speed from the second.
 */
#include "frontend/TouchDragControl.h"

#include "frontend/TapHighlight.h"
#include "frontend/TouchRay.h"
#include "platform/core/GameObject.h"
#include "platform/core/HandleCodec.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "shared/Identifiers.h"

namespace sb {

void TouchDragControl::Scroll(float pixels) {
    if (Transform* target = scrollTarget.get()) {
        target->Translate(Vector3(0.0f, kUnitsPerPixel * pixels, 0.0f));
    }
}

void TouchDragControl::DragScrollUpdate() {
    if (input().touchCount() > 0) {
        TouchStep();
    } else {
        CoastStep();
    }
}

void TouchDragControl::TouchStep() {
    const Touch touch = input().GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        RaycastHit hit;
        if (TouchRay::Cast(*this, touch.position, hit) && hit.collider) {
            touchHit = hit.collider;
            if (hit.collider->gameObject().tag == ids::ScrollAreaTag) {
                movedFar = false;
                coastSpeed = 0.0f;
                // Forgets the previous drag's movement; otherwise a touch that lifts without
                // moving could be taken for a flick.
                lastDelta.y = 0.0f;
                dragging = true;
            } else {
                dragging = false;
            }
        }
    }
    if (!dragging) return;
    if (touch.phase == TouchPhase::Moved && scrollTarget) {
        lastDelta = touch.deltaPosition;
        Scroll(lastDelta.y);
        // Judged per frame and not summed: steps of 0.4 pixels stay a tap, while a single step of
        // 0.6 ends it.
        if (!movedFar && Mathf::Abs(lastDelta.y) > kTapPixels) movedFar = true;
    }
    if (touch.phase == TouchPhase::Ended) {
        // Makes the first touch-free frame take a new releaseTime.
        coasting = false;
        dragging = false;
        if (Mathf::Abs(lastDelta.y) > kFlickPixels) {
            // A last step of 8 pixels coasts at 0.24 units per frame and holds for 0.04 s; one of
            // 5 stops here.
            coastSpeed = lastDelta.y;
        } else {
            coastSpeed = 0.0f;
            lastDelta.y = 0.0f;
        }
        Collider* item = touchHit.get();
        // Reached only while dragging, so an item needs the scroll area tag on its object as well
        // as this name.
        if (!movedFar && item && item->gameObject().name == ids::HighlightTargetName) {
            if (TapHighlight* highlight = item->gameObject().GetComponent<TapHighlight>()) {
                highlight->ToggleHighlight();
            }
        }
    }
}

void TouchDragControl::CoastStep() {
    const float now = time().time();
    if (!coasting) {
        coasting = true;
        releaseTime = now;
    }
    // Full speed for a while after the lift (longer for faster flicks), then a one-second
    // slow-down.
    const float p = now - (releaseTime + Mathf::Abs(lastDelta.y * kHoldPerPixel));
    // Each frame scales the already reduced speed, so the slow-down is steeper than a straight
    // line: 0.1 s past the hold, p is 0.1 and that frame takes off another tenth.
    coastSpeed = Mathf::Lerp(coastSpeed, 0.0f, p);
    Scroll(coastSpeed);
}

SB_REGISTER_COMPONENT(TouchDragControl) {
    using B = TouchDragControl;
    t.Field("scrollTarget", &B::scrollTarget);
    t.Field("touchHit", &B::touchHit);
    t.Field("dragging", &B::dragging);
    t.Field("lastDelta", &B::lastDelta);
    t.Field("releaseTime", &B::releaseTime);
    t.Field("coasting", &B::coasting);
    t.Field("coastSpeed", &B::coastSpeed);
    t.Field("movedFar", &B::movedFar);
    t.Update(&B::DragScrollUpdate);
}

}  // namespace sb
