/*
 * A trigger contact decides whether the object flashes, prepares its material and sets `fading`;
 * from then on the per-frame message lowers the opacity while the routine waits to destroy the
 * object. The two share only `fading` and `fadeStartTime`. `fading` is never cleared, so an object
 * flashes once at most.
 */
#include "world/HitFlash.h"

#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/render/Texture.h"
#include "shared/Identifiers.h"
#include "world/FlashTriggerSource.h"
#include "world/HitBlinkTarget.h"

namespace sb {

void HitFlash::FlashFadeUpdate() {
    if (!fading) return;
    auto* renderer = gameObject().GetComponent<Renderer>();
    if (!renderer) return;
    // With a rate of 4, the value is 0.6 after 0.1 s and reaches 0 after 0.25 s.
    renderer->material()->SetFloat(
        ids::FloatPropertyA, Mathf::Lerp(1.0f, 0.0f, (time().time() - fadeStartTime) * kFadeRate));
}

Routine HitFlash::HitFlashContact(Collider& other) {
    return HitFlashRoutine(other);
}

Routine HitFlash::HitFlashRoutine(Collider& other) {
    // `other` is read only here, inside the contact report that started the routine.
    if (fading || !other.CompareTag(ids::FlashTriggerTag)) co_return;
    GameObject& touching = other.gameObject();
    // The touching object is not the vehicle itself but carries a component that leads to it.
    const auto* follower = touching.GetComponent<FlashTriggerSource>();
    const HitBlinkTarget* vehicle = follower ? follower->FollowedVehicle() : nullptr;
    if (!vehicle && !warned_) {
        log().Warning("{}: {} follows no vehicle body; only {} flashes", gameObject().path(),
                      touching.path(), ids::AlwaysFlashName);
        warned_ = true;
    }
    const bool ducking = vehicle && vehicle->IsDucking();
    // Without a vehicle `ducking` is false, so only the always-flashing name gets past this line.
    if (!ducking && gameObject().name != ids::AlwaysFlashName) co_return;

    if (auto* renderer = gameObject().GetComponent<Renderer>()) {
        const std::shared_ptr<Material> material = renderer->material();
        // Read before the shader changes and written to the other texture property after it, so
        // the flash shader shows the picture the object had.
        savedTexture = material->GetTexture(ids::TexturePropertyB);
        // An unknown shader name leaves the current shader in place, and the flash goes on with
        // it.
        if (auto shader = shaders().Find(flashShader)) material->SetShader(std::move(shader));
        material->SetTexture(ids::TexturePropertyA, savedTexture);
        material->SetFloat(ids::FloatPropertyA, 1.0f);
    }
    // Set before the wait, so a contact during that second stops at the check at the top.
    fading = true;
    fadeStartTime = time().time();
    // The fade is over after a quarter of this wait; the object stays in the scene for the rest.
    co_await WaitForSeconds(kLifetime);
    scene().Destroy(&gameObject());
}

SB_REGISTER_COMPONENT(HitFlash) {
    using F = HitFlash;
    t.Field("savedTexture", &F::savedTexture);
    t.Field("flashShader", &F::flashShader);
    t.Field("fading", &F::fading);
    t.Field("fadeStartTime", &F::fadeStartTime);
    t.Update(&F::FlashFadeUpdate);
    t.TriggerEnter(&F::HitFlashContact);
}

}  // namespace sb
