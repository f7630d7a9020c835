/*
 * Slides its object sideways from an input axis; frame time is not used, so full axis gives 1.8
 * units/s at 60 frames.
 */
#include "frontend/AxisMover.h"

#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "shared/Identifiers.h"

namespace sb {

void AxisMover::AxisMoveUpdate() {
    transform().Translate(
        Vector3(kUnitsPerFrame * input().GetAxis(ids::InputAxisName), 0.0f, 0.0f));
}

SB_REGISTER_COMPONENT(AxisMover) {
    t.Update(&AxisMover::AxisMoveUpdate);
}

}  // namespace sb
