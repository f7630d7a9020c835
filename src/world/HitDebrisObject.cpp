/*
 * The start message fixes the delay and the scale from the player's speed at that moment, and each
 * later contact uses these stored values. A contact by the vehicle body starts two routines: the
 * blink, which the body hosts, and the wait on this object that ends in ThrowGroup for one to
 * three points. The hit level must be set before the start, because it enters the scale there and
 * picks the groups later.
 */
#include "world/HitDebrisObject.h"
#include "world/RunPlayer.h"

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "shared/Identifiers.h"
#include "world/HitBlinkTarget.h"
#include "world/RunPlayer.h"

namespace sb {

float HitDebrisObject::DelayAt(float speed) {
    // At speed 35 the fraction is (0.35 - 0.2) * 3.3 = 0.495, which gives a delay of about 0.98 s.
    return Mathf::Lerp(1.64f, 0.3f, (speed * 0.01f - 0.2f) * 3.3f);
}

float HitDebrisObject::ScaleAt(float speed, int level) {
    // Speed 40 at level 3 gives 0.4 + 1 + 0.15 = 1.55.
    return speed * 0.01f + 1.0f + static_cast<float>(level) * 0.05f;
}

void HitDebrisObject::InitHitDebris() {
    // Stays 0 when the player or its counters are missing, which gives the longest delay and the
    // smallest scale for the level.
    float speed = 0.0f;
    GameObject* player = scene().Find(ids::PlayerObject);
    if (player) playerTransform = &player->transform();
    if (auto* run = player ? player->GetComponent<RunPlayer>() : nullptr) {
        speed = run->ReadCounters().speed;
    } else {
        log().Warning("{}: no PlayerRunController on {}; the debris takes speed 0",
                      gameObject().path(), ids::PlayerObject);
    }
    debrisDelay = DelayAt(speed);
    debrisScale = ScaleAt(speed, hitLevel);
}

Routine HitDebrisObject::HitDebrisContact(Collider& other) {
    return HitDebrisRoutine(other);
}

Routine HitDebrisObject::HitDebrisRoutine(Collider& other) {
    // `other` is read only here, inside the contact report that started the routine.
    GameObject& touching = other.gameObject();
    // Other colliders end the routine here, before any blink, wait or debris.
    if (touching.name != ids::PlayerChildName) co_return;
    if (auto* body = touching.GetComponent<HitBlinkTarget>()) {
        // Hosted by the vehicle body, so its renderer is never left off by a removed road object.
        body->StartCoroutine(body->StartHitBlink());
    } else if (!warned_) {
        log().Warning("{}: {} has no vehicle body; no blink", gameObject().path(), touching.path());
        warned_ = true;
    }
    co_await WaitForSeconds(debrisDelay);
    // Level 1 throws only this group, level 2 or 3 adds B, and level 4 or higher adds C as well.
    ThrowGroup(debrisPointA.get(), 0.0f);
    if (hitLevel > 1) ThrowGroup(debrisPointB.get(), -180.0f);
    if (hitLevel > 3) ThrowGroup(debrisPointC.get(), 0.0f);
    trace().Event("hit-debris", {{"level", hitLevel}, {"groups", GroupsAt(hitLevel)}});
}

void HitDebrisObject::ThrowGroup(Transform* point, float extraYaw) {
    Transform* prefab = debrisPrefab.get();
    if (!point || !prefab) {
        // The flag is shared with the missing-body warning above, so an object logs only the first
        // of these problems, however many contacts follow.
        if (!warned_) {
            log().Warning(
                "{}: a debris point or the debris prefab is missing; that group is "
                "not thrown",
                gameObject().path());
            warned_ = true;
        }
        return;
    }
    const Vector3 at = point->position();
    const Quaternion rotation = transform().rotation();
    Transform& piece = scene().Instantiate(prefab->gameObject(), at, rotation).transform();
    // The burst keeps the object's rotation and its own scale; the extra yaw and the scale factor
    // below go to the piece alone.
    if (GameObject* burst = burstPrefab.get()) scene().Instantiate(*burst, at, rotation);
    Vector3 euler = transform().eulerAngles();
    // Group B passes -180, so with the object at yaw 90 its piece gets yaw -90 and faces the
    // opposite way.
    euler.y += extraYaw;
    piece.setEulerAngles(euler);
    // Multiplies the prefab's own scale: a debrisScale of 1.55 ends between 1.55 and 1.705 times
    // that size, drawn anew for each piece.
    piece.setLocalScale(piece.localScale() * (random().Range(1.0f, 1.1f) * debrisScale));
    lastDebris = &piece;
}

SB_REGISTER_COMPONENT(HitDebrisObject) {
    using H = HitDebrisObject;
    t.Field("debrisPrefab", &H::debrisPrefab);
    t.Field("lastDebris", &H::lastDebris);
    t.Field("debrisPointA", &H::debrisPointA);
    t.Field("debrisPointB", &H::debrisPointB);
    t.Field("debrisPointC", &H::debrisPointC);
    t.Field("playerTransform", &H::playerTransform);
    t.Field("burstPrefab", &H::burstPrefab);
    t.Field("hitLevel", &H::hitLevel);
    t.Field("debrisDelay", &H::debrisDelay);
    t.Field("debrisScale", &H::debrisScale);
    t.Start(&H::InitHitDebris);
    t.TriggerEnter(&H::HitDebrisContact);
}

}  // namespace sb
