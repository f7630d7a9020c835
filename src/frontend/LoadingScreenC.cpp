/*
 * Gives the shared LoadingScreen base its target scene and registers the component under it.
 */
#include "frontend/LoadingScreenC.h"

#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"

namespace sb {

std::string_view LoadingScreenC::TargetLevel() const {
    return ids::LoaderCTargetScene;
}

SB_REGISTER_COMPONENT(LoadingScreenC) {
    t.Base<LoadingScreen>();
}

}  // namespace sb
