#include "run/VehicleDecoration.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

void VehicleDecoration::PlaceDecoration() {
    // Reads DecorationToggleA/B and instantiates their prefabs under the anchor: comes with the
    // decorations.
}

SB_REGISTER_COMPONENT(VehicleDecoration) {}

}  // namespace sb
