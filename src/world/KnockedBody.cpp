/*
 * The start message draws a random force and plays the idle clip; the vehicle's touch sets
 * `launched` and `launchTime`, and from then on the per-frame message pushes and turns the body.
 * The touch routine then only waits to destroy the object, while the update may destroy it earlier
 * by height. Both clips go through PlayClip, which leaves an object without an Animation alone.
 */
#include "world/KnockedBody.h"

#include "platform/animation/Animation.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "shared/Identifiers.h"
#include "world/SoundBoard.h"

namespace sb {

void KnockedBody::InitKnockedBody() {
    // Whole-number ranges leave out their upper end, so x and z run from -20 to 19 and y from 20
    // to 24; doubled, the upward force is 40 to 48.
    const float x = static_cast<float>(random().Range(-20, 20));
    const float y = static_cast<float>(random().Range(20, 25));
    const float z = static_cast<float>(random().Range(-20, 20));
    launchForce = Vector3(x, y, z) * 2.0f;
    PlayClip(ids::KnockedIdleClip, kIdleSpeed);
}

void KnockedBody::PlayClip(std::string_view clip, float speed) {
    auto* animation = gameObject().GetComponent<Animation>();
    if (!animation) return;
    animation->Play(clip);
    // Speed belongs to the clip's state and not to the playback call, so it is set separately; the
    // update reuses SetClipSpeed to change it without restarting the clip.
    SetClipSpeed(clip, speed);
}

void KnockedBody::SetClipSpeed(std::string_view clip, float speed) {
    auto* animation = gameObject().GetComponent<Animation>();
    if (AnimationState* state = animation ? animation->State(clip) : nullptr) {
        state->setSpeed(speed);
    }
}

Routine KnockedBody::StartKnock(Collider& other) {
    return KnockRoutine(other);
}

Routine KnockedBody::KnockRoutine(Collider& other) {
    // `other` is read only here, inside the contact report that started the routine.
    if (other.gameObject().name != ids::PlayerChildName) co_return;
    if (!silentImpact) {
        GameObject* camera = scene().Find(ids::MainCameraObject);
        if (auto* board = camera ? camera->GetComponent<SoundBoard>() : nullptr) {
            board->PlayBodyImpact();
        }
    }
    // Opens the second half of KnockedBodyUpdate, which does nothing beyond the height check until
    // then.
    launched = true;
    PlayClip(ids::KnockedFlightClip, 1.0f);
    launchTime = time().time();
    co_await WaitForSeconds(kLifetime);
    scene().Destroy(&gameObject());
}

void KnockedBody::KnockedBodyUpdate() {
    Transform& t = transform();
    // The removal takes effect at the frame's end; the rest of this update still runs.
    if (t.position().y > kRemovalHeight) scene().Destroy(&gameObject());
    if (!launched) return;
    auto* body = gameObject().GetComponent<Rigidbody>();
    if (body) body->AddForce(launchForce);
    // Replaces the speed of 1 set at the launch: the clip starts at 1.8, is at 1.4 after half a
    // second and settles at 1 after one second.
    SetClipSpeed(ids::KnockedFlightClip, Mathf::Lerp(1.8f, 1.0f, time().time() - launchTime));
    flightDirection = body ? body->velocity() : Vector3::zero();
    // Only longer vectors are shortened, so (0, 3, 4) becomes (0, 0.6, 0.8) while a slow drift
    // keeps its length.
    if (flightDirection.sqrMagnitude() > 1.0f) flightDirection = flightDirection.normalized();
    // A zero vector has no direction to look along, so the rotation is kept; this also covers an
    // object without a rigid body.
    if (flightDirection == Vector3::zero()) return;
    // Each frame closes a share of the remaining angle: a turnRate of 5 at 0.02 s per frame closes
    // a tenth. A rate of 0 never turns the body.
    t.setRotation(Quaternion::Slerp(t.rotation(), Quaternion::LookRotation(-flightDirection),
                                    time().deltaTime() * turnRate));
}

SB_REGISTER_COMPONENT(KnockedBody) {
    using K = KnockedBody;
    t.Field("turnRate", &K::turnRate);
    t.Field("launched", &K::launched);
    t.Field("launchTime", &K::launchTime);
    t.Field("flightDirection", &K::flightDirection);
    t.Field("launchForce", &K::launchForce);
    t.Field("silentImpact", &K::silentImpact);
    t.TriggerEnter(&K::StartKnock);
    t.Update(&K::KnockedBodyUpdate);
    t.Start(&K::InitKnockedBody);
}

}  // namespace sb
