/*
 * Spins the three parts of the magnet, keeps its looped sound in line with the sound setting, and
 * draws tagged pickups toward the magnet's centre. InitMagnet starts two repeating calls, which
 * reach Tick and SlowTick through the names registered at the end. The pull runs apart from both,
 * once for each trigger-stay report, and grows stronger as the pickup comes nearer.
 */
#include "world/PickupMagnet.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

// At a squared distance of 125 the parameter is 0.5 and the result 1.55. The clamp in Lerp keeps
// far pickups at 0.1 instead of letting the value turn negative.
float PickupMagnet::PullFactorAt(float squaredDistance) {
    return Mathf::Lerp(3.0f, 0.1f, squaredDistance * 0.004f);
}

void PickupMagnet::InitMagnet() {
    ApplySoundSetting();
    InvokeRepeating(ids::Tick, 0.0f, kTickInterval);
    InvokeRepeating(ids::SlowTick, 0.0f, kSlowTickInterval);
}

void PickupMagnet::ApplySoundSetting() {
    auto* source = gameObject().GetComponent<AudioSource>();
    if (!source) return;
    if (PrefAccess(prefs()).GetInt(keys::SoundEnabled) == 1) {
        source->setEnabled(true);
        source->setLoop(true);
        // Restarting a loop that already plays would cut it every half second.
        if (!source->isPlaying()) source->Play();
    } else {
        source->setEnabled(false);
    }
}

void PickupMagnet::Tick() {
    constexpr float kSteps[3] = {5.0f, -5.0f, 5.0f};
    Transform* parts[3] = {spinPartA.get(), spinPartB.get(), spinPartC.get()};
    for (int i = 0; i < 3; ++i) {
        if (!parts[i]) continue;
        Vector3 euler = parts[i]->localEulerAngles();
        euler.y += kSteps[i];
        parts[i]->setLocalEulerAngles(euler);
    }
}

void PickupMagnet::SlowTick() {
    ApplySoundSetting();
}

void PickupMagnet::MagnetPull(Collider& other) {
    GameObject& pickup = other.gameObject();
    if (pickup.tag != ids::PickupTag) return;
    Transform& target = pickup.transform();
    const Vector3 centre = transform().position();
    pullFactor = PullFactorAt((target.position() - centre).sqrMagnitude());
    // Cubing sharpens the falloff: 3 becomes 27 at the magnet, 0.1 becomes 0.001 at the far end.
    // With a 0.02 s step the pickup covers 0.54 of the remaining way in the first case and almost
    // nothing in the second.
    const float cube = pullFactor * pullFactor * pullFactor;
    target.setPosition(Vector3::Lerp(target.position(), centre, time().deltaTime() * cube));
    // Hidden once close; the vehicle still collects it when it touches it. A pickup's look may
    // sit on a child of the object that carries its trigger.
    if ((target.position() - centre).sqrMagnitude() < 10.0f) {
        if (auto* renderer = pickup.GetComponentInChildren<Renderer>()) renderer->setEnabled(false);
    }
}

SB_REGISTER_COMPONENT(PickupMagnet) {
    using M = PickupMagnet;
    t.Field("spinPartA", &M::spinPartA);
    t.Field("spinPartB", &M::spinPartB);
    t.Field("spinPartC", &M::spinPartC);
    t.Field("pullFactor", &M::pullFactor);
    t.Start(&M::InitMagnet);
    t.TriggerStay(&M::MagnetPull);
    t.Method(std::string(ids::Tick), &M::Tick);
    t.Method(std::string(ids::SlowTick), &M::SlowTick);
}

}  // namespace sb
