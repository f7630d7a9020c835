/*
 * Registers a component type with no fields and no messages.
 */
#include "frontend/EmptyComponentC.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

SB_REGISTER_COMPONENT(EmptyComponentC) {}

}  // namespace sb
