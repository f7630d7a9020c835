/*
 * Turns the span between two posts into a sagging line. ChainUpdate tests the states in ascending
 * order with separate ifs, so a finished step runs on into the next within the same frame; only
 * Count spreads its work over several. Measure caches both end positions and the later steps use
 * that copy, so a post that moves afterwards does not move the line.
 */
#include "world/SegmentChain.h"

#include <cmath>

#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/Material.h"
#include "shared/Identifiers.h"
#include "world/RunDirector.h"

namespace sb {

Routine SegmentChain::BeginSegmentChain() {
    return BeginSegmentChainRoutine();
}

Routine SegmentChain::BeginSegmentChainRoutine() {
    startPoint = &transform();
    if (GameObject* director = scene().Find(ids::DirectorObject)) {
        directorTransform = &director->transform();
    }
    auto* added = gameObject().AddComponent<LineRenderer>();
    // Hidden until Draw has written the positions, so no unshaped line is seen.
    added->setEnabled(false);
    added->setSharedMaterial(lineMaterial);
    added->SetWidth(kLineWidth, kLineWidth);
    line = added;
    co_await WaitForSeconds(kLinkWait);
    if (!endPoint) Destroy(this);
}

RunDirector* SegmentChain::Director() const {
    const Transform* t = directorTransform.get();
    return t ? t->gameObject().GetComponent<RunDirector>() : nullptr;
}

void SegmentChain::ChainUpdate() {
    if (!stopped) {
        if (const RunDirector* director = Director(); director && director->junctionWindow) {
            stopped = true;
        }
    }
    // A chain stopped in mid-count never reaches Draw, so its line stays hidden.
    if (stopped) return;
    if (!linked) {
        linked = static_cast<bool>(endPoint);
        if (!linked) return;
    }
    // `linked` stays true once set, so a post that vanishes later is caught here, before Measure
    // would read it.
    if (!startPoint || !endPoint) return;
    if (state == 1) Measure();
    if (state == 2 && !Count()) return;
    if (state == 3) Shape();
    if (state == 4) Draw();
    if (state == 5) PlaceSegments();
}

void SegmentChain::Measure() {
    startPos = startPoint->position();
    endPos = endPoint->position();
    sqrSpan = (startPos - endPos).sqrMagnitude();
    vertexCount = kBaseVertexCount;
    // Truncated: a squared span of 350.9 counts as 350 and gets no extra vertices.
    spanCounter = static_cast<int>(sqrSpan);
    state = 2;
}

// Takes one step per call instead of looping. A squared span of 900 goes to 750, 600, 450 and 300
// over four frames, giving 12 + 8 = 20 vertices, and the fifth frame goes on to Shape.
bool SegmentChain::Count() {
    if (auto* collider = GetComponent<Collider>()) collider->setEnabled(false);
    if (spanCounter > kCountLimit) {
        spanCounter -= kCountStep;
        vertexCount += 2;
        return false;
    }
    state = 3;
    return true;
}

void SegmentChain::Shape() {
    step = Vector3::Lerp(startPos, endPos, 1.0f / static_cast<float>(vertexCount - 1)) - startPos;
    midPoint = Vector3::Lerp(startPos, endPos, 0.5f);
    // A height of 0.4 or -1.5 becomes 2, because Draw multiplies the sag by this height and it
    // would vanish near 0. The raised point also enters the distances in SagAt.
    if (std::fabs(midPoint.y) < kMinMidHeight) midPoint.y = kMinMidHeight;
    if (LineRenderer* l = line.get()) l->SetVertexCount(vertexCount);
    state = 4;
}

// The sag is deepest at `midPoint` and shrinks with the squared distance from it.
float SegmentChain::SagAt(const Vector3& p) const {
    return -Mathf::Lerp(sagDepth, 0.0f, (p - midPoint).sqrMagnitude() * sagFalloff * 0.01f);
}

void SegmentChain::Draw() {
    // At a squared span of exactly 175 both keep the values they had.
    if (sqrSpan > 175.0f) {
        sagDepth = 0.3f;
        sagFalloff = Mathf::Lerp(2.0f, 0.8f, sqrSpan * 0.005f - 0.861989f);
    } else if (sqrSpan < 175.0f) {
        // For a squared span of 100 the factor is 0.565, so the falloff is 3.9 - 1.9 * 0.565 =
        // 2.83 and the depth about 0.26.
        sagFalloff = Mathf::Lerp(3.9f, 2.0f, sqrSpan * 0.00565f);
        sagDepth = Mathf::Lerp(0.2361f, 0.27831f, sqrSpan * 0.00565f);
    }
    LineRenderer* l = line.get();
    const float h = std::fabs(midPoint.y);
    // A triangle wave between 0 and 1 with a period of 2 s.
    const float w = 1.0f - std::fabs(std::fmod(time().time(), 2.0f) - 1.0f);
    for (int i = 0; i < vertexCount; ++i) {
        Vector3 p = startPos + step * static_cast<float>(i);
        const float s = SagAt(p);
        // Both ends are pinned because SagAt need not reach 0 there. At a squared span of 100 with
        // the midpoint not raised, an end gives 25 * 2.83 * 0.01 = 0.71, which leaves 29% of the
        // depth.
        if (i == 0) {
            p = startPos;
        } else if (i == vertexCount - 2 || i == 1) {
            p.y += h * s * 0.85f;
        } else if (i == vertexCount - 1) {
            p = endPos;
        } else if (sway) {
            p.x += h * s * 0.08f * w;
            p.y += h * s + 0.04f * w;
        } else {
            p.y += h * s;
        }
        if (l) l->SetPosition(i, p);
    }
    if (l) l->setEnabled(true);
    // State 5 then follows in this same frame. A swaying chain, or one without segments, stays in
    // state 4 and is drawn again every frame.
    if (!sway && placeSegments) {
        const RunDirector* director = Director();
        if (!(director && director->reducedDetail)) state = 5;
    }
}

void SegmentChain::PlaceSegments() {
    Transform* parent = transform().Find(ids::SegmentParentChild);
    const Transform* prefab = segmentPrefab.get();
    const float h = std::fabs(midPoint.y);
    // `vertexCount` is even, so 12 vertices give copies at 2, 4, 6, 8 and 10 and none at either
    // post. A missing prefab places nothing, and the state still goes to 0.
    for (int j = 2; prefab && j < vertexCount; j += 2) {
        Vector3 p = startPos + step * static_cast<float>(j);
        p.y += h * SagAt(p) - kSegmentDrop;
        GameObject& copy = scene().Instantiate(prefab->gameObject(), p, transform().rotation());
        if (parent) copy.transform().SetParent(parent, true);
    }
    state = 0;
}

SB_REGISTER_COMPONENT(SegmentChain) {
    using S = SegmentChain;
    t.Field("startPoint", &S::startPoint);
    t.Field("endPoint", &S::endPoint);
    t.Field("directorTransform", &S::directorTransform);
    t.Field("lineMaterial", &S::lineMaterial);
    t.Field("line", &S::line);
    t.Field("segmentPrefab", &S::segmentPrefab);
    t.Field("startPos", &S::startPos);
    t.Field("endPos", &S::endPos);
    t.Field("step", &S::step);
    t.Field("state", &S::state);
    t.Field("sqrSpan", &S::sqrSpan);
    t.Field("spanCounter", &S::spanCounter);
    t.Field("vertexCount", &S::vertexCount);
    t.Field("midPoint", &S::midPoint);
    t.Field("sagFalloff", &S::sagFalloff);
    t.Field("linked", &S::linked);
    t.Field("sagDepth", &S::sagDepth);
    t.Field("placeSegments", &S::placeSegments);
    t.Field("stopped", &S::stopped);
    t.Field("sway", &S::sway);
    t.Update(&S::ChainUpdate);
    t.Start(&S::BeginSegmentChain);
}

}  // namespace sb
