#include "world/PowerUpCarrier.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

SB_REGISTER_COMPONENT(PowerUpCarrier) {
    t.Field("powerUpType", &PowerUpCarrier::powerUpType);
}

}  // namespace sb
