/*
 * On start, a routine places a copy of the director's prefab ahead of this object, waits out the
 * lifetime and destroys the object. Meanwhile the per-frame message enlarges it, so the trigger
 * sweeps up more props as it swells. A contact only attaches a MaterialBurn to the touched prop,
 * and that component runs its own course without needing this one.
 */
#include "world/GrowingProp.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderLibrary.h"
#include "shared/Identifiers.h"
#include "world/MaterialBurn.h"
#include "world/RunDirector.h"

namespace sb {

Routine GrowingProp::StartGrowing() {
    return GrowingRoutine();
}

Routine GrowingProp::GrowingRoutine() {
    const GameObject* directorObject = scene().Find(ids::DirectorObject);
    const auto* director = directorObject ? directorObject->GetComponent<RunDirector>() : nullptr;
    if (const GameObject* ahead = director ? director->aheadPropPrefab.get() : nullptr) {
        Transform& copy =
            scene().Instantiate(*ahead, transform().position(), transform().rotation()).transform();
        // The copy was created with this prop's rotation, so its own x axis is this prop's x axis
        // too.
        copy.Translate(Vector3::right() * kAheadDistance);
    }
    co_await WaitForSeconds(kLifetime);
    scene().Destroy(&gameObject());
}

void GrowingProp::GrowUpdate() {
    Transform& t = transform();
    // The growth compounds: a scale of 1 becomes 1.2, then 1.44, then 1.728.
    t.setLocalScale(t.localScale() + t.localScale() * kGrowthPerFrame);
}

void GrowingProp::IgniteContact(Collider& other) {
    GameObject& touched = other.gameObject();
    const auto* renderer = touched.GetComponent<Renderer>();
    const Material* material = renderer ? renderer->drawMaterial(0) : nullptr;
    const auto burnable = shaders().Find(ids::BurnableShaderName);
    // The match is by shader name, so if the library has no burnable shader nothing burns.
    if (!material || !burnable || material->shaderName() != burnable->name()) return;
    // A stay would add one every step; an object burns once.
    if (!touched.GetComponent<MaterialBurn>()) touched.AddComponent<MaterialBurn>();
}

SB_REGISTER_COMPONENT(GrowingProp) {
    using G = GrowingProp;
    t.TriggerEnter(&G::IgniteContact);
    t.Update(&G::GrowUpdate);
    t.Start(&G::StartGrowing);
}

}  // namespace sb
