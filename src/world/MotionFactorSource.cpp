/*
 * Finds the scene's motion source by object name and component type; a null result can go straight
 * to FactorOf.
 */
#include "world/MotionFactorSource.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shared/Identifiers.h"

namespace sb {

MotionFactorSource* MotionFactorSource::FindInScene(const Scene& scene) {
    GameObject* object = scene.Find(ids::SceneMotionObject);
    return object ? object->GetComponent<MotionFactorSource>() : nullptr;
}

}  // namespace sb
