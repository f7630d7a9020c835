#include "world/HintStarter.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

SB_REGISTER_COMPONENT(HintStarter) {
    t.Field("stepId", &HintStarter::stepId);
}

}  // namespace sb
