/*
 * Registers the type with a start message whose handler is empty.
 */
#include "world/EmptyComponentE.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

SB_REGISTER_COMPONENT(EmptyComponentE) {
    t.Start(&EmptyComponentE::StartEmpty);
}

}  // namespace sb
