/*
 * Builds the preview model of the saved vehicle under a turntable and fades it by one material
 * value. Load leaves that value at 0, and the caller then passes the returned body and its own
 * fade state to FadeStep once per frame, storing the state that comes back. Nothing is kept here
 * between calls; the material itself holds how far the fade has come.
 */
#include "progression/VehiclePreview.h"

#include "platform/animation/Animation.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderLibrary.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"
#include "shared/VehicleTable.h"

namespace sb {

Transform* VehiclePreview::Load(Component& shop, Transform& turntable,
                                std::string_view previewShader) {
    // The raw stored value: an index outside 0..15 shows no preview (it is not read as 6 here).
    const int index = shop.prefs().GetInt(keys::SelectedVehicleIndex.name);
    GameObject* prefab = VehicleTable::Model(shop.content(), index);
    if (!prefab) return nullptr;
    GameObject& instance =
        shop.scene().Instantiate(*prefab, shop.transform().position(), shop.transform().rotation());
    Transform& t = instance.transform();
    // Parented before the local scale, angles and position are set, since those are relative to
    // the turntable.
    t.SetParent(&turntable);
    const float scale = index == 3 ? 0.8f : 1.0f;
    t.setLocalScale(Vector3(scale, scale, scale));
    t.setLocalEulerAngles(Vector3::zero());
    t.setLocalPosition(Vector3::zero());

    if (Animation* animation = instance.GetComponent<Animation>()) {
        animation->CrossFade(ids::PreviewCrossFadeClip, 0.1f);
        animation->Blend(ids::PreviewBlendClip, 0.5f, 0.3f);
        if (AnimationState* s = animation->State(ids::PreviewCrossFadeClip)) s->setSpeed(0.25f);
        if (AnimationState* s = animation->State(ids::PreviewBlendClip)) s->setSpeed(0.25f);
    }

    Transform* body = t.Find(ids::VehicleModelChild);
    if (!body) return nullptr;
    if (Renderer* renderer = body->gameObject().GetComponent<Renderer>()) {
        Material& material = *renderer->material();
        // The texture is taken before the shader changes and set again after it, so the vehicle
        // keeps its own look under the preview shader. If that shader is not found, the material
        // keeps the one it has.
        auto texture = material.GetTexture(ids::TexturePropertyA);
        if (auto shader = shop.shaders().Find(previewShader)) material.SetShader(std::move(shader));
        material.SetTexture(ids::TexturePropertyA, std::move(texture));
        material.SetFloat(ids::FloatPropertyA, 0.0f);  // invisible until it fades in
    }
    body->gameObject().layer = kPreviewLayer;
    return body;
}

int VehiclePreview::FadeStep(Component& shop, Transform* previewBody, int fadeState) {
    if (!previewBody || (fadeState != kFadingIn && fadeState != kFadingOut)) return fadeState;
    Renderer* renderer = previewBody->gameObject().GetComponent<Renderer>();
    if (!renderer) return fadeState;
    Material& material = *renderer->material();
    const float dt = shop.time().deltaTime();
    float v = material.GetFloat(ids::FloatPropertyA);
    if (fadeState == kFadingIn) {
        // Each frame moves a share of the remaining gap, so the value nears 1 without reaching it;
        // the jump at 0.98 ends the fade, about 1.3 s after starting from 0.
        v = Mathf::Lerp(v, 1.0f, dt * 3.0f);
        if (v > 0.98f) {
            v = 1.0f;
            fadeState = kIdle;
        }
        material.SetFloat(ids::FloatPropertyA, v);
        return fadeState;
    }
    // The faster rate takes the value from 1 to below 0.05 in about 0.43 s.
    v = Mathf::Lerp(v, 0.0f, dt * 7.0f);
    material.SetFloat(ids::FloatPropertyA, v);
    if (v < 0.05f) {
        // The body's parent is destroyed, and the body goes with it, so the caller must not use
        // previewBody after this step returns kIdle.
        if (Transform* instance = previewBody->parent())
            shop.scene().Destroy(&instance->gameObject());
        fadeState = kIdle;
    }
    return fadeState;
}

}  // namespace sb
