/*
 * Registers the twin component with everything PropGroupSpawnerB registers, through its base.
 */
#include "world/PropGroupSpawnerC.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

SB_REGISTER_COMPONENT(PropGroupSpawnerC) {
    t.Base<PropGroupSpawnerB>();
}

}  // namespace sb
