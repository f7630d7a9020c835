#pragma once
// What the road world's moving scenery reads of a scene's motion: one factor, 0 unless the scene
// sets it, near 0 at a standstill and 1 or more in full motion. The scene's motion component (on
// SceneMotionObject, in a folder above this one) implements it, so the ground and the loopers
// read it without reaching upward.
#include "platform/core/Behaviour.h"

namespace sb {

class GameObject;
class Scene;

class MotionFactorSource : public Behaviour {
public:
    virtual float MotionFactor() const = 0;

    // The source on the scene object SceneMotionObject, or null when the object or its source is
    // missing (a reader then uses a factor of 0).
    static MotionFactorSource* FindInScene(const Scene& scene);
    // The factor of `source`, 0 without one.
    static float FactorOf(const MotionFactorSource* source) {
        return source ? source->MotionFactor() : 0.0f;
    }
};

}  // namespace sb
