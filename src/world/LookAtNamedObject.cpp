/*
 * Looks the camera up once at the start and turns toward it anew every frame, so movement of
 * either object is followed.
 */
#include "world/LookAtNamedObject.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"

namespace sb {

void LookAtNamedObject::FindLookTarget() {
    // When the lookup fails, `lookTarget` keeps the value it already had.
    if (GameObject* camera = scene().Find(ids::MainCameraObject)) lookTarget = &camera->transform();
}

void LookAtNamedObject::FaceTargetUpdate() {
    if (const Transform* target = lookTarget.get()) transform().LookAt(*target);
}

SB_REGISTER_COMPONENT(LookAtNamedObject) {
    t.Field("lookTarget", &LookAtNamedObject::lookTarget);
    t.Update(&LookAtNamedObject::FaceTargetUpdate);
    t.Start(&LookAtNamedObject::FindLookTarget);
}

}  // namespace sb
