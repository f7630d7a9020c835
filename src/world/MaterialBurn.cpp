/*
 * One routine steps through the burn in order, and the per-frame message animates the material for
 * whichever phase the routine has set. They share `burnPhase` and `burnStartTime`, which are
 * written together at each phase change so that the elapsed time restarts from 0. The routine
 * alone swaps the shader, throws the debris and removes the objects.
 */
#include "world/MaterialBurn.h"

#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderLibrary.h"
#include "shared/Identifiers.h"
#include "world/RunDirector.h"

namespace sb {

Routine MaterialBurn::StartBurn() {
    return BurnRoutine();
}

Routine MaterialBurn::BurnRoutine() {
    const GameObject* directorObject = scene().Find(ids::DirectorObject);
    const auto* director = directorObject ? directorObject->GetComponent<RunDirector>() : nullptr;
    // Taken before the first wait and used after it; null here means the loop below creates
    // nothing.
    debrisPrefab = director ? director->debrisPrefab.get() : nullptr;
    burnPhase = 1;
    burnStartTime = time().time();
    co_await WaitForSeconds(kPhaseLength);

    burnPhase = 2;
    burnStartTime = time().time();
    if (auto* renderer = gameObject().GetComponent<Renderer>()) {
        const std::shared_ptr<Material> material = renderer->material();
        if (auto shader = shaders().Find(ids::BurnShaderName))
            material->SetShader(std::move(shader));
        // Gives the new shader its starting value at once, before BurnUpdate first writes the
        // second phase's value.
        material->SetFloat(ids::FloatPropertyF, 1.0f);
    }
    // The count is drawn anew before every test: 2 or 3 pieces.
    for (int thrown = 0; thrown < random().Range(2, 4); ++thrown) {
        const float x = random().Range(-kDebrisSpread, kDebrisSpread);
        const float z = random().Range(-kDebrisSpread, kDebrisSpread);
        if (const GameObject* debris = debrisPrefab.get()) {
            // The offset has no y part, so pieces appear at the object's own height.
            scene().Instantiate(*debris, transform().position() + Vector3(x, 0.0f, z),
                                transform().rotation());
        }
    }
    co_await WaitForSeconds(kPhaseLength);
    // The object is also destroyed by name of itself below, which covers a prop that has no
    // parent.
    if (Transform* parent = transform().parent()) scene().Destroy(&parent->gameObject());
    scene().Destroy(&gameObject());
}

void MaterialBurn::BurnUpdate() {
    // Phase 0 lasts until the start routine has run; the material is left alone until then.
    if (burnPhase != 1 && burnPhase != 2) return;
    auto* renderer = gameObject().GetComponent<Renderer>();
    if (!renderer) return;
    const float elapsed = time().time() - burnStartTime;
    if (burnPhase == 1) {
        // Halfway through the second the value is 5.5.
        renderer->material()->SetFloat(ids::FloatPropertyD, Mathf::Lerp(1.0f, 10.0f, elapsed));
    } else {
        // A quarter of a second into this phase the value is 0.75.
        renderer->material()->SetFloat(ids::FloatPropertyF, Mathf::Lerp(1.0f, 0.0f, elapsed));
    }
}

SB_REGISTER_COMPONENT(MaterialBurn) {
    using B = MaterialBurn;
    t.Field("debrisPrefab", &B::debrisPrefab);
    t.Field("burnStartTime", &B::burnStartTime);
    t.Field("burnPhase", &B::burnPhase);
    t.Update(&B::BurnUpdate);
    t.Start(&B::StartBurn);
}

}  // namespace sb
