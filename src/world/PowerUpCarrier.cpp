/*
 * Gives a carrier the texture of its power-up type and turns it to the camera every frame.
 * InitCarrier does the lookups once, so the type must be set before it runs and a later change
 * does not alter the look. The per-frame turn depends on the camera handle found there.
 */
#include "world/PowerUpCarrier.h"

#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "shared/Identifiers.h"

namespace sb {

std::shared_ptr<Texture> PowerUpCarrier::TextureForType(int type) const {
    switch (type) {
        case 1:
            return speedTexture;
        case 2:
            return shieldTexture;
        case 3:
            return magnetTexture;
        case 4:
            return coinBonusTexture;
        default:
            return nullptr;
    }
}

void PowerUpCarrier::InitCarrier() {
    if (GameObject* camera = scene().Find(ids::MainCameraObject)) {
        cameraTransform = &camera->transform();
    } else {
        log().Warning("{}: {} is missing; the carrier keeps its facing", gameObject().path(),
                      ids::MainCameraObject);
    }
    std::shared_ptr<Texture> texture = TextureForType(powerUpType);
    // Returning here leaves the material as it is, both for an unknown type and for a type whose
    // texture field is empty.
    if (!texture) return;
    if (auto* renderer = gameObject().GetComponent<Renderer>()) {
        renderer->material()->SetTexture(ids::TexturePropertyA, std::move(texture));
    }
}

void PowerUpCarrier::CarrierFacingUpdate() {
    const Transform* camera = cameraTransform.get();
    if (!camera) return;
    Transform& t = transform();
    t.LookAt(*camera);
    Vector3 euler = t.eulerAngles();
    // LookAt sets the whole rotation anew each frame, so the 90 degrees do not add up over time.
    euler.x += 90.0f;
    t.setEulerAngles(euler);
}

SB_REGISTER_COMPONENT(PowerUpCarrier) {
    using C = PowerUpCarrier;
    t.Field("speedTexture", &C::speedTexture);
    t.Field("shieldTexture", &C::shieldTexture);
    t.Field("magnetTexture", &C::magnetTexture);
    t.Field("coinBonusTexture", &C::coinBonusTexture);
    t.Field("cameraTransform", &C::cameraTransform);
    t.Field("powerUpType", &C::powerUpType);
    t.Update(&C::CarrierFacingUpdate);
    t.Start(&C::InitCarrier);
}

}  // namespace sb
