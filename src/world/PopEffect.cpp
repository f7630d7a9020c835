/*
 * Drives a short pop animation from the time since its start, computing each frame's scale, roll,
 * position and opacity afresh instead of adding to the last. StartPop must run first, since it
 * sets the time that PopUpdate measures from.
 */
#include "world/PopEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "shared/Identifiers.h"

namespace sb {

float PopEffect::OpacityAt(float t) {
    return t < 0.5f ? Mathf::Lerp(0.0f, 1.0f, 3.0f * t)
                    : Mathf::Lerp(1.0f, 0.0f, 3.0f * (t - 0.5f));
}

void PopEffect::StartPop() {
    popStartTime = time().time();
    // PopUpdate rewrites only the roll, so the zero x and y angles set here last.
    transform().setLocalEulerAngles(Vector3::zero());
}

void PopEffect::PopUpdate() {
    const float t = time().time() - popStartTime;
    const float u = kRate * t;
    Transform& own = transform();
    popScale = Mathf::Lerp(0.1f, 0.0465f, u);
    own.setLocalScale(Vector3(popScale, popScale, popScale));
    Vector3 euler = own.localEulerAngles();
    // Halfway, at u = 0.5, the roll is 0. Opacity takes plain seconds instead of u, so it fades
    // out before the movement ends.
    euler.z = Mathf::LerpAngle(22.0f, -22.0f, u);
    own.setLocalEulerAngles(euler);
    own.setLocalPosition(
        Vector3::Lerp(Vector3(2.334f, 0.5f, 1.04f), Vector3(1.04f, -0.37f, 1.04f), u));
    if (auto* renderer = gameObject().GetComponent<Renderer>()) {
        renderer->material()->SetFloat(ids::FloatPropertyA, OpacityAt(t));
    }
}

SB_REGISTER_COMPONENT(PopEffect) {
    using P = PopEffect;
    t.Field("popStartTime", &P::popStartTime);
    t.Field("popScale", &P::popScale);
    t.Update(&P::PopUpdate);
    t.Start(&P::StartPop);
}

}  // namespace sb
