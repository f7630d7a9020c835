#pragma once
// A fixed pop animation in its own local space, on a child of a prop: over 1/1.2 s it shrinks
// from 0.1 to 0.0465, rolls from 22 through 0 to -22 degrees and slides from (2.334, 0.5, 1.04) to
// (1.04, -0.37, 1.04); its material's FloatPropertyA (the transparent shaders' opacity) rises to 1
// by 1/3 s, holds until 0.5 s and is back at 0 at 5/6 s. It then keeps writing its end values and
// stays.
//
// Clock: game time.
#include "platform/core/Behaviour.h"

namespace sb {

class PopEffect : public Behaviour {
public:
    float popStartTime = 0.0f;  // game time of the start
    float popScale = 0.0f;      // the current uniform scale

    static constexpr float kRate = 1.2f;  // animation parameter per second

    // The material value t seconds after the start.
    static float OpacityAt(float t);

    // Per frame: scale, roll, position and material value.
    void PopUpdate();
    // Start message: the start time and zero local angles.
    void StartPop();
};

}  // namespace sb
