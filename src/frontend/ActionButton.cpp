#include "frontend/ActionButton.h"

#include "platform/content/AssetTraits.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

SB_REGISTER_COMPONENT(ActionButton) {
    t.Field("idleTexture", &ActionButton::idleTexture);
    t.Field("pressedTexture", &ActionButton::pressedTexture);
    t.Field("actionId", &ActionButton::actionId);
}

}  // namespace sb
