/*
 * Links one chain post to a neighbour through two routines that share parentObject. The start
 * routine records the post and counts down the probe's life, while each trigger contact runs a
 * routine of its own that tests the other object and writes the end point into the post's
 * SegmentChain. A contact handled before the post is recorded ends without a link.
 */
#include "world/ChainLinkProbe.h"

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "world/SegmentChain.h"

namespace sb {

Routine ChainLinkProbe::BeginChainLinkProbe() {
    return ProbeLifetimeRoutine();
}

Routine ChainLinkProbe::ProbeLifetimeRoutine() {
    if (Transform* parent = transform().parent()) parentObject = &parent->gameObject();
    co_await NextFrame();
    co_await NextFrame();
    co_await NextFrame();
    Destroy(&gameObject());
}

Routine ChainLinkProbe::ProbeTrigger(Collider& other) {
    return ProbeLinkRoutine(&other.gameObject());
}

bool ChainLinkProbe::Accepts(const Transform& own, const Transform& other) {
    const float sqrDistance = (own.position() - other.position()).sqrMagnitude();
    if (sqrDistance <= kMinSqrDistance || sqrDistance >= kMaxSqrDistance) return false;
    // The angles are not wrapped at 360: yaws of 10 and 350 count as 340 apart, which gives 1156
    // and is refused, while a plain 90 degree turn gives 81 and passes.
    const float turn = (own.eulerAngles() - other.eulerAngles()).sqrMagnitude() * 0.01f;
    return turn > kMinTurn && turn < kMaxTurn;
}

Routine ChainLinkProbe::ProbeLinkRoutine(Handle<GameObject> other) {
    GameObject* post = parentObject.get();
    if (!armed || !post || !other) co_return;
    if (!Accepts(post->transform(), other->transform())) co_return;
    // Two posts are never chained both ways.
    if (const auto* otherChain = other->GetComponent<SegmentChain>();
        otherChain && otherChain->endPoint) {
        co_return;
    }
    // A post without a SegmentChain gets no link, yet the probe is still removed a frame later.
    if (auto* chain = post->GetComponent<SegmentChain>()) chain->endPoint = &other->transform();
    co_await NextFrame();
    Destroy(&gameObject());
}

SB_REGISTER_COMPONENT(ChainLinkProbe) {
    t.Field("parentObject", &ChainLinkProbe::parentObject);
    t.Field("armed", &ChainLinkProbe::armed);
    t.TriggerEnter(&ChainLinkProbe::ProbeTrigger);
    t.Start(&ChainLinkProbe::BeginChainLinkProbe);
}

}  // namespace sb
