/*
 * Gives the shared LoadingScreen base the scene to load and registers the component.
 */
#include "frontend/LoadingScreenA.h"

#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"

namespace sb {

std::string_view LoadingScreenA::TargetLevel() const {
    return ids::MenuReturnScene;
}

SB_REGISTER_COMPONENT(LoadingScreenA) {
    t.Base<LoadingScreen>();
}

}  // namespace sb
