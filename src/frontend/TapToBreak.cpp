/*
 * Watches the first touch and swaps this object for its replacement when an armed touch ends. The
 * touch-down frame stores its verdict in touchedTarget, and the frame that ends the touch reads
 * it, so the two phases are linked by that field alone. BreakApart is also registered by name and
 * does not look at the flag itself.
 */
#include "frontend/TapToBreak.h"

#include "frontend/TouchRay.h"
#include "platform/core/GameObject.h"
#include "platform/core/HandleCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RaycastHit.h"
#include "shared/Identifiers.h"

namespace sb {

void TapToBreak::TapToBreakUpdate() {
    Input& in = input();
    // GetTouch(0) needs at least one touch.
    if (in.touchCount() == 0) return;
    const Touch touch = in.GetTouch(0);
    if (touch.phase == TouchPhase::Began) {
        RaycastHit hit;
        if (TouchRay::Cast(*this, touch.position, hit) && hit.collider) {
            touchedTarget = hit.collider->gameObject().name == ids::BreakTargetName;
        }
    }
    if (touch.phase == TouchPhase::Ended && touchedTarget) BreakApart();
}

void TapToBreak::BreakApart() {
    if (Transform* prefab = replacementPrefab.get()) {
        // Made before the destroy below, since it takes its place and rotation from this object's
        // transform.
        scene().Instantiate(prefab->gameObject(), transform().position(), transform().rotation());
    } else {
        log().Warning("{}: no replacementPrefab; the object just goes", gameObject().name);
    }
    scene().Destroy(&gameObject());
}

SB_REGISTER_COMPONENT(TapToBreak) {
    t.Field("replacementPrefab", &TapToBreak::replacementPrefab);
    t.Field("touchedTarget", &TapToBreak::touchedTarget);
    t.Update(&TapToBreak::TapToBreakUpdate);
    t.Method("BreakApart", &TapToBreak::BreakApart);
}

}  // namespace sb
