#pragma once
// A component on the vehicle root that places the saved seasonal decorations under
// DecorationAnchorObject. Called once by the vehicle's set-up; the decorations, their toggles and
// pose tables come with the decorations' own issue.
#include "platform/core/Behaviour.h"

namespace sb {

class VehicleDecoration : public Behaviour {
public:
    // Places the decoration of each saved toggle that is on; does nothing otherwise.
    void PlaceDecoration();
};

}  // namespace sb
