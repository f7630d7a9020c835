/*
 * Lays out a progress bar from two numbers, a length and a fill percentage, and keeps a small set
 * of bubbles moving in its filled part. Each frame the numbers are clamped first, then the parts
 * are scaled and placed, and the bubbles come last because they read the positions of the fill and
 * its tip. The list of live bubbles is shared by the step that makes them and the step that moves
 * and removes them.
 */
#include "progression/TwinGauges3D.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Renderer.h"

namespace sb {
namespace {

// Sets one coordinate of a vector in place.
Vector3 WithX(Vector3 v, float x) {
    v.x = x;
    return v;
}

}  // namespace

float TwinGauges3D::FillFor(double value, double target) {
    if (target <= 0.0) return value >= target ? 100.0f : 0.0f;
    // 3 of 4 gives 75. The result is not capped here: 6 of 4 gives 150, which GaugeUpdate cuts to
    // 100.
    const double fill = value / target * 100.0;
    return std::isfinite(fill) ? static_cast<float>(fill) : 0.0f;
}

void TwinGauges3D::GaugeUpdate() {
    // Done before the clamp, because a NaN compares false with both bounds and could pass through
    // into the scales below.
    if (!std::isfinite(fillPercent)) fillPercent = 0.0f;
    gaugeLength = Mathf::Clamp(gaugeLength, 0.0f, 100.0f);
    fillPercent = Mathf::Clamp(fillPercent, 0.0f, 100.0f);

    // With length 10 and fill 50 the full scale is 1.6 + 4.11 = 5.71, and the bar gets half of it,
    // 2.855.
    fillBar->setLocalScale(
        WithX(fillBar->localScale(),
              Mathf::Lerp(0.0f, 1.6f + 0.411f * gaugeLength, fillPercent * 0.01f)));
    endCap->setLocalPosition(WithX(endCap->localPosition(), -1.4f - gaugeLength));
    frameBar->setLocalScale(
        WithX(frameBar->localScale(), 1.0f + gaugeLength - 0.2872f * gaugeLength));
    // Must follow the scaling of fillBar: the tip is its child, so its world position is right
    // only once the new scale is set.
    marker->setPosition(WithX(marker->position(), tip->position().x - 0.05f));

    // At exactly 1 percent the marker keeps its state.
    if (Renderer* renderer = marker->gameObject().GetComponent<Renderer>()) {
        if (renderer->enabled() && fillPercent < 1.0f) {
            renderer->setEnabled(false);
        } else if (!renderer->enabled() && fillPercent > 1.0f) {
            renderer->setEnabled(true);
        }
    }

    // With length 10 and fill 50 the limit is 2.5, so a bubble is still added at 2 alive but not
    // at 3.
    if (fillPercent > 20.0f && nextBubbleTime < time().time() &&
        static_cast<float>(bubbles.size()) < BubbleLimit(gaugeLength, fillPercent)) {
        MakeBubble();
    }
    MoveBubbles();
}

void TwinGauges3D::MakeBubble() {
    nextBubbleTime = time().time() + random().Range(0.2f, 1.2f);
    Transform& own = transform();
    GameObject& copy =
        scene().Instantiate(bubblePrefab->gameObject(), own.position(), own.rotation(), &own);
    copy.SetActive(true);
    Transform& bubble = copy.transform();
    bubble.setPosition(WithX(
        bubble.position(), random().Range(fillBar->position().x + 0.2f, tip->position().x - 0.2f)));
    Vector3 local = bubble.localPosition();
    local.y = 0.5f;
    local.z = -1.0f;
    bubble.setLocalPosition(local);
    Vector3 euler = bubble.localEulerAngles();
    euler.y = static_cast<float>(random().Range(0, 360));
    bubble.setLocalEulerAngles(euler);
    bubble.setLocalScale(Vector3(1.0f, 1.0f, 1.0f));
    bubbles.push_back(Handle<Transform>(&bubble));
}

void TwinGauges3D::MoveBubbles() {
    const float tipX = tip->position().x;
    const float dt = time().deltaTime();
    std::vector<Handle<Transform>> alive;
    alive.reserve(bubbles.size());
    for (Handle<Transform>& handle : bubbles) {
        if (!handle) continue;  // removed by someone else
        Transform& bubble = *handle;
        Vector3 local = bubble.localPosition();
        local.z = Mathf::Lerp(local.z, 2.0f, 0.25f * dt);
        bubble.setLocalPosition(local);
        // z closes a quarter of its gap to 2 per second, so a bubble starting at -1 passes 1.2
        // after about 5.3 s. It goes earlier when the fill shrinks and the tip falls behind it.
        if (local.z > 1.2f || tipX < bubble.position().x) {
            scene().Destroy(&bubble.gameObject());
        } else {
            alive.push_back(handle);
        }
    }
    bubbles = std::move(alive);
}

SB_REGISTER_COMPONENT(TwinGauges3D) {
    using G = TwinGauges3D;
    t.Field("marker", &G::marker);
    t.Field("frameBar", &G::frameBar);
    t.Field("endCap", &G::endCap);
    t.Field("fillBar", &G::fillBar);
    t.Field("tip", &G::tip);
    t.Field("bubblePrefab", &G::bubblePrefab);
    t.Field("bubbles", &G::bubbles);
    t.Field("gaugeLength", &G::gaugeLength);
    t.Field("fillPercent", &G::fillPercent);
    t.Field("nextBubbleTime", &G::nextBubbleTime);
    t.Update(&G::GaugeUpdate);
}

}  // namespace sb
