/*
 * A routine and a per-frame update share the target point, the phase number and the phase's start
 * time. The routine dresses the effect, picks a nearby target for phase 1, waits, and then aims at
 * the goal for phase 2. The update does the moving and ends the effect on arrival.
 */
#include "world/FloatingEffect.h"

#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "shared/Identifiers.h"

namespace sb {

Routine FloatingEffect::StartFloat() {
    return FloatRoutine();
}

Routine FloatingEffect::FloatRoutine() {
    const float r = random().value();
    const float g = random().value();
    const float b = random().value();
    if (auto* renderer = gameObject().GetComponent<Renderer>()) {
        renderer->material()->SetColor(ids::ColorPropertyA, Color(r, g, b, 1.0f) * 1.5f);
    }
    Transform& t = transform();
    // Adding a share of 0 to 1 of itself gives between one and two times the scene's size, equally
    // on each axis. The goal's growth on arrival is taken from this enlarged scale.
    t.setLocalScale(t.localScale() + t.localScale() * random().Range(0.0f, 1.0f));
    bobOffset = random().Range(-0.1f, 0.1f);
    GameObject* camera = scene().Find(ids::MainCameraObject);
    cameraTransform = camera ? &camera->transform() : nullptr;

    floatPhase = 1;
    phaseStartTime = time().time();
    const float x = static_cast<float>(random().Range(-5, 5));
    // The integer draw leaves out its upper end, so y is 1 to 5 and the drift target lies above
    // the start point.
    const float y = static_cast<float>(random().Range(1, 6));
    const float z = static_cast<float>(random().Range(-5, 5));
    driftTarget = t.position() + Vector3(x, y, z);
    co_await WaitForSeconds(kDriftTime);

    GameObject* goal = scene().Find(ids::EffectTargetObject);
    if (!goal) {
        scene().Destroy(&gameObject());
        co_return;
    }
    goalTransform = &goal->transform();
    driftTarget = goal->transform().position();
    floatPhase = 2;
    // Restarting the phase clock drops the ease from about 0.3 back to 0, so the flight begins
    // gently.
    phaseStartTime = time().time();
}

void FloatingEffect::FloatUpdate() {
    Transform& t = transform();
    if (const Transform* camera = cameraTransform.get()) t.LookAt(*camera);
    if (floatPhase != 1 && floatPhase != 2) return;
    const float now = time().time();
    const float ease = (now - phaseStartTime) * kEaseRate;
    Vector3 p = t.position();
    // Eases from the current position, not from where the phase began, so the steps compound. One
    // second into a phase the ease is 0.1, and SmoothStep covers about 2.8 percent of the
    // remaining distance in that frame.
    p.x = Mathf::SmoothStep(p.x, driftTarget.x, ease);
    t.setPosition(p);
    p = t.position();
    p.y = Mathf::SmoothStep(p.y, driftTarget.y, ease) +
          Mathf::PingPong(now * 0.3f + bobOffset, 0.3f + bobOffset);
    t.setPosition(p);
    p = t.position();
    p.z = Mathf::SmoothStep(p.z, driftTarget.z, ease);
    t.setPosition(p);
    // Squared distance 20 is about 4.5 units. The phase test keeps an effect that is merely close
    // to its drift target from being removed.
    if (floatPhase != 2 || (t.position() - driftTarget).sqrMagnitude() >= kArrivalSqrDistance) {
        return;
    }
    if (Transform* goal = goalTransform.get()) {
        goal->setLocalScale(goal->localScale() + t.localScale() * kGoalGrowth);
    }
    scene().Destroy(&gameObject());
}

SB_REGISTER_COMPONENT(FloatingEffect) {
    using F = FloatingEffect;
    t.Field("cameraTransform", &F::cameraTransform);
    t.Field("goalTransform", &F::goalTransform);
    t.Field("driftTarget", &F::driftTarget);
    t.Field("phaseStartTime", &F::phaseStartTime);
    t.Field("bobOffset", &F::bobOffset);
    t.Field("floatPhase", &F::floatPhase);
    t.Update(&F::FloatUpdate);
    t.Start(&F::StartFloat);
}

}  // namespace sb
