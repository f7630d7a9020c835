/*
 * Runs one drifting particle: the start routine gives it a random size and a pose at the empty
 * end, schedules the drift step by name and then waits out the lifetime. The drift steps can end
 * it sooner, once it passes its owner's limit.
 */
#include "run/StreakMeterParticle.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "run/StreakMeter.h"
#include "shared/Identifiers.h"

namespace sb {

Routine StreakMeterParticle::StartParticleLife() {
    return ParticleLifeRoutine();
}

Routine StreakMeterParticle::ParticleLifeRoutine() {
    size = random().Range(0.01f, 0.03f);
    Transform& own = transform();
    own.setLocalPosition(Vector3(-0.031f + random().Range(-0.015f, 0.015f), -0.02f, kStartZ));
    own.setLocalEulerAngles(Vector3::zero());
    own.setLocalScale(Vector3(size, size, size));
    InvokeRepeating(ids::StepAnimation, 0.1f, 0.05f);
    co_await WaitForSeconds(kLifetime);
    // The routine ends with its object, so the particle still exists here.
    Destroy(&gameObject());
}

void StreakMeterParticle::StepAnimation() {
    Transform& own = transform();
    Vector3 local = own.localPosition();
    // Each step covers only a fraction of the remaining distance, so the drift slows near 0.19.
    // The limit never goes below 0.23, so removal doesn't depend on reaching the target.
    local.z = Mathf::Lerp(local.z, kDriftTargetZ, time().deltaTime() * 0.4f);
    own.setLocalPosition(local);
    const StreakMeter* meter = owner.get();
    if (meter && local.z < meter->particleLimit) Destroy(&gameObject());
}

SB_REGISTER_COMPONENT(StreakMeterParticle) {
    using P = StreakMeterParticle;
    t.Field("owner", &P::owner);
    t.Field("size", &P::size);
    t.Start(&P::StartParticleLife);
    t.Method("StepAnimation", &P::StepAnimation);
}

}  // namespace sb
