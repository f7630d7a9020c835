/*
 * Registers the type with no fields and no messages.
 */
#include "world/EmptyComponentD.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

SB_REGISTER_COMPONENT(EmptyComponentD) {}

}  // namespace sb
