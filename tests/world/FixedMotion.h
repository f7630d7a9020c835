#pragma once
// A scene motion of fixed factor for the tests, standing in for the menus' motion component
// (registered in GroundScrollingTest.cpp).
#include "world/MotionFactorSource.h"

namespace sb {

class FixedMotion : public MotionFactorSource {
public:
    float factor = 0.0f;
    float MotionFactor() const override { return factor; }
};

}  // namespace sb
