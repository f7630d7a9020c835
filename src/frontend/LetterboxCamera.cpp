/*
 * Narrows the camera's view once at start on two device generations and switches on a second
 * camera if the scene has one.
 */
#include "frontend/LetterboxCamera.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/Services.h"
#include "shared/Identifiers.h"

namespace sb {

void LetterboxCamera::ApplyLetterbox() {
    const int generation = services().deviceInfo().generation();
    if (generation != kGenerationA && generation != kGenerationB) return;
    Camera* camera = GetComponent<Camera>();
    if (!camera) return;
    // The band spans 0.1 to 0.845 of the height, leaving strips of 0.1 and 0.155 outside this
    // camera's view.
    camera->setRect(kBand);
    if (GameObject* backdrop = scene().Find(ids::BackdropCameraObject)) {
        if (Camera* backdropCamera = backdrop->GetComponent<Camera>())
            backdropCamera->setEnabled(true);
    }
}

SB_REGISTER_COMPONENT(LetterboxCamera) {
    t.Start(&LetterboxCamera::ApplyLetterbox);
}

}  // namespace sb
