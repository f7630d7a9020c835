/*
 * Registers the two screen prefab handles by name, so scene data can fill them.
 */
#include "frontend/SceneDataHolder.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

SB_REGISTER_COMPONENT(SceneDataHolder) {
    t.Field("screenPrefabA", &SceneDataHolder::screenPrefabA);
    t.Field("screenPrefabB", &SceneDataHolder::screenPrefabB);
}

}  // namespace sb
