#include "run/ChaseCamera.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

SB_REGISTER_COMPONENT(ChaseCamera) {}

}  // namespace sb
