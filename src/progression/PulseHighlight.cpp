/*
 * Drives two scaled parts and a set of renderers from the single value `level`. The start message
 * captures each part's full size, and the per-frame message then rewrites scale and material value
 * from that size and the current level. The start message has to come first, because reading the
 * size after an update would take an already scaled value as the full one.
 */
#include "progression/PulseHighlight.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/TypeRegistry.h"
#include "progression/ShopLook.h"
#include "shared/Identifiers.h"

namespace sb {

void PulseHighlight::InitPulseHighlight() {
    // Only x is read and ScaleTarget writes its result to all three axes, so a part with unequal
    // axes becomes uniform at the first update.
    if (scaleTargetA) baseScaleA = scaleTargetA->localScale().x;
    if (scaleTargetB) baseScaleB = scaleTargetB->localScale().x;
}

float PulseHighlight::ScaleTarget(Transform* target, float baseScale, float at) {
    // A target whose renderer was turned off shows again.
    if (!ShopLook::Shown(target)) ShopLook::Show(target, true, false);
    // Interpolating from the stored base, not from the current scale, keeps repeated frames from
    // compounding: base 2 at level 0.25 gives 0.5 on every frame.
    const float scale = Mathf::Lerp(0.0f, baseScale, at);
    target->setLocalScale(Vector3(scale, scale, scale));
    return scale;
}

void PulseHighlight::PulseHighlightUpdate() {
    if (Transform* a = scaleTargetA.get()) scaleA = ScaleTarget(a, baseScaleA, level);
    if (Transform* b = scaleTargetB.get()) scaleB = ScaleTarget(b, baseScaleB, level);
    for (const Handle<Transform>* r : Renderers())
        ShopLook::SetFloat(r->get(), ids::FloatPropertyE, level);
}

std::array<const Handle<Transform>*, 11> PulseHighlight::Renderers() const {
    return {&renderer0, &renderer1, &renderer2, &renderer3, &renderer4, &renderer5,
            &renderer6, &renderer7, &renderer8, &renderer9, &renderer10};
}

SB_REGISTER_COMPONENT(PulseHighlight) {
    using P = PulseHighlight;
    t.Field("renderer0", &P::renderer0);
    t.Field("renderer1", &P::renderer1);
    t.Field("renderer2", &P::renderer2);
    t.Field("renderer3", &P::renderer3);
    t.Field("renderer4", &P::renderer4);
    t.Field("renderer5", &P::renderer5);
    t.Field("renderer6", &P::renderer6);
    t.Field("renderer7", &P::renderer7);
    t.Field("renderer8", &P::renderer8);
    t.Field("renderer9", &P::renderer9);
    t.Field("renderer10", &P::renderer10);
    t.Field("scaleTargetA", &P::scaleTargetA);
    t.Field("scaleTargetB", &P::scaleTargetB);
    t.Field("baseScaleA", &P::baseScaleA);
    t.Field("baseScaleB", &P::baseScaleB);
    t.Field("scaleA", &P::scaleA);
    t.Field("scaleB", &P::scaleB);
    t.Field("level", &P::level);
    t.Start(&P::InitPulseHighlight);
    t.Update(&P::PulseHighlightUpdate);
}

}  // namespace sb
