#include "world/RandomDelaySpawner.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

SB_REGISTER_COMPONENT(RandomDelaySpawner) {
    t.Field("longRange", &RandomDelaySpawner::longRange);
}

}  // namespace sb
