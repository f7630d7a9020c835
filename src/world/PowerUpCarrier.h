#pragma once
// A power-up carrier on the road: the child PowerUpCarrierChild (also its tag) of a carrier
// container that a tile spawner places. The spawner writes `powerUpType` before the carrier
// starts; the vehicle's contacts read it when they pick the carrier up. The carrier shows the
// texture of its type and keeps its face turned to the camera.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class Texture;

class PowerUpCarrier : public Behaviour {
public:
    std::shared_ptr<Texture> speedTexture;      // shown for type 1
    std::shared_ptr<Texture> shieldTexture;     // type 2
    std::shared_ptr<Texture> magnetTexture;     // type 3
    std::shared_ptr<Texture> coinBonusTexture;  // type 4
    Handle<Transform> cameraTransform;          // MainCameraObject's, looked up at start
    // 1 speed, 2 shield, 3 magnet, 4 coin bonus; any other value keeps the prefab's texture.
    int powerUpType = 0;

    // Per frame: faces the camera (world up), then tips 90 degrees about x so the carrier's
    // textured face (a plane facing +y) looks at the camera.
    void CarrierFacingUpdate();
    // Start message: finds the camera and puts the type's texture on the renderer's material.
    void InitCarrier();

    // The texture for a type, or null outside 1..4.
    std::shared_ptr<Texture> TextureForType(int type) const;
};

}  // namespace sb
