/*
 * Start resolves the camera's and the object's own transform into handles, and each frame's update
 * reads both again before it turns the object or removes it.
 */
#include "world/CameraBillboard.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"

namespace sb {

void CameraBillboard::InitBillboard() {
    ownTransform = &transform();
    if (GameObject* camera = scene().Find(ids::MainCameraObject)) {
        cameraTransform = &camera->transform();
    }
}

void CameraBillboard::BillboardUpdate() {
    const Transform* camera = cameraTransform.get();
    // This also holds when start found no camera, so such an object goes on its first update.
    if (!camera) {
        Destroy(&gameObject());
        return;
    }
    if (Transform* own = ownTransform.get()) {
        // With the camera at height 50 the aim point lies at height 15, straight below it.
        own->LookAt(camera->position() - Vector3{0.0f, kDropBelowCamera, 0.0f});
    }
}

SB_REGISTER_COMPONENT(CameraBillboard) {
    t.Field("cameraTransform", &CameraBillboard::cameraTransform);
    t.Field("ownTransform", &CameraBillboard::ownTransform);
    t.Update(&CameraBillboard::BillboardUpdate);
    t.Start(&CameraBillboard::InitBillboard);
}

}  // namespace sb
