/*
 * Turns a press and release of the pointer on this object's collider into the clicked flag. Each
 * update first drops the old click, then handles press, travel and release in that order, so a
 * quick press and release can complete within one update. The same ray test decides both ends of
 * the tap.
 */
#include "frontend/TouchButton3D.h"

#include "platform/core/GameObject.h"
#include "platform/core/Geometry.h"
#include "platform/core/HandleCodec.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "shared/Identifiers.h"

namespace sb {

void TouchButton3D::InitTouchButton() {
    if (overrideCamera) rayCamera = overrideCamera;
}

bool TouchButton3D::RayHitsOwnCollider() const {
    const Camera* camera = rayCamera.get();
    if (!camera) return false;
    const Vector2 pointer = input().mousePosition();
    const Ray ray = camera->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0.0f));
    for (const RaycastHit& hit : physics().RaycastAll(ray.origin, ray.direction, kRayReach)) {
        // Compared by game object: a second collider on this object counts, one on a child object
        // does not.
        if (hit.collider && &hit.collider->gameObject() == &gameObject()) return true;
    }
    return false;
}

void TouchButton3D::TouchButtonUpdate() {
    // The click of the previous frame has had its frame.
    clicked = false;
    Input& in = input();
    if (in.GetButtonDown(ids::PressButtonName) && RayHitsOwnCollider()) {
        pressed = true;
        pressStart = in.mousePosition();
        moved = false;
    }
    // Squared lengths avoid a root: a stray of (50, 50) gives exactly 5000 and is still a tap,
    // (60, 50) gives 6100 and cancels. Testing before the release lets travel in the release frame
    // count.
    if (pressed && (in.mousePosition() - pressStart).sqrMagnitude() > kCancelSquaredPixels) {
        moved = true;
    }
    // A cancelled press stays as it is until the next press on the collider starts afresh.
    if (pressed && !moved && in.GetButtonUp(ids::PressButtonName)) {
        // The press ends even when the release misses the collider, so a later release cannot
        // click.
        pressed = false;
        if (RayHitsOwnCollider()) clicked = true;
    }
}

SB_REGISTER_COMPONENT(TouchButton3D) {
    using B = TouchButton3D;
    t.Field("rayCamera", &B::rayCamera);
    t.Field("overrideCamera", &B::overrideCamera);
    t.Field("pressStart", &B::pressStart);
    t.Field("moved", &B::moved);
    t.Field("pressed", &B::pressed);
    t.Field("clicked", &B::clicked);
    t.Start(&B::InitTouchButton);
    t.Update(&B::TouchButtonUpdate);
}

}  // namespace sb
