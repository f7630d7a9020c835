/*
 * Start finds the camera and, for a motion-driven ground, the motion source. Each update advances
 * the scroll clock if it is motion-driven, then moves the plane, then writes the material from the
 * same camera position, so mesh and pattern shift together. In plainMode the material work ends
 * after the two vectors, which then carry position alone.
 */
#include "world/GroundFollower.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "shared/Identifiers.h"

namespace sb {

void GroundFollower::InitGroundFollower() {
    if (GameObject* camera = scene().Find(ids::MainCameraObject)) {
        uvSource = &camera->transform();
        followTarget = &camera->transform();
    }
    if (auto* renderer = GetComponent<Renderer>()) renderer->setEnabled(true);
    if (motionDriven) sceneMotion = MotionFactorSource::FindInScene(scene());
}

void GroundFollower::GroundFollowUpdate() {
    const Transform* source = uvSource.get();
    const Transform* target = followTarget.get();
    // Returning here also leaves motionTime where it was, so a motion-driven scroll pauses while
    // the camera is missing.
    if (!source || !target) return;
    if (motionDriven) {
        const float m = MotionFactorSource::FactorOf(sceneMotion.get());
        const float dt = time().deltaTime();
        // A frame of 0.02 s adds 0.003 s at rest and the full 0.02 s in full motion. Summing per
        // frame lets the pace change smoothly; scaling the total time by the factor would make the
        // pattern jump whenever the factor changed.
        motionTime += Mathf::Lerp(dt * kRestPace, dt, m);
        if (auto* animation = GetComponent<Animation>()) {
            if (AnimationState* s = animation->State(ids::GroundClip)) {
                s->setSpeed(Mathf::Lerp(kRestPace, kFullClipSpeed, m));
            }
        }
    }
    Transform& t = transform();
    t.setEulerAngles({0.0f, 90.0f, 0.0f});
    // The position is read back first so that y survives the write.
    Vector3 p = t.position();
    p.x = target->position().x;
    p.z = target->position().z;
    t.setPosition(p);
    const Vector3 u = source->position();
    uvOffset = {u.z * kUvPerUnit, u.x * kUvPerUnit};

    auto* renderer = GetComponent<Renderer>();
    if (!renderer) return;
    const std::shared_ptr<Material> material = renderer->material();
    // The second component is negated here but not in uvOffset: a camera at x 10, z 100 gives
    // uvOffset (13.35, 1.335) and base (13.35, -1.335).
    const Vector4 base{uvOffset.x, -uvOffset.y, 0.0f, 0.0f};
    if (plainMode) {
        material->SetVector(ids::VectorPropertyA, base);
        material->SetVector(ids::VectorPropertyB, base);
        return;
    }
    const Vector3 f = target->position();
    material->SetTextureOffset(ids::TexturePropertyC,
                               {f.z * kOffsetPerUnit, f.x * -kOffsetPerUnit});
    const float tau = motionDriven ? motionTime : time().time();
    material->SetVector(ids::VectorPropertyA,
                        {base.x + tau * 0.08f, base.y + tau * 0.03f, 0.0f, 0.0f});
    // Runs against VectorPropertyA around the same base: after 10 s of scroll time A has moved by
    // (0.8, 0.3) and B by (-1, -0.1).
    material->SetVector(ids::VectorPropertyB,
                        {base.x - tau * 0.1f, base.y - tau * 0.01f, 0.0f, 0.0f});
}

SB_REGISTER_COMPONENT(GroundFollower) {
    using G = GroundFollower;
    t.ExecutionOrder(G::kExecutionOrder);
    t.Field("uvSource", &G::uvSource);
    t.Field("followTarget", &G::followTarget);
    t.Field("sceneMotion", &G::sceneMotion);
    t.Field("plainMode", &G::plainMode);
    t.Field("uvOffset", &G::uvOffset);
    t.Field("motionDriven", &G::motionDriven);
    t.Field("motionTime", &G::motionTime);
    t.Update(&G::GroundFollowUpdate);
    t.Start(&G::InitGroundFollower);
}

}  // namespace sb
