#pragma once
// Loops its object's clip LoopedClip. A fixed-speed looper (the road's roadside objects) sets
// the clip looping at speed 0.1 at its start, or switches the object's Animation off on device
// class 1, and then removes itself. A motion-driven looper (the menus' scenery) keeps running
// the clip at a speed between 0.01 at rest and `speedPercent` / 100 in full motion.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "world/MotionFactorSource.h"

namespace sb {

class AnimationLooper : public Behaviour {
public:
    static constexpr float kFixedSpeed = 0.1f;
    static constexpr float kRestSpeed = 0.01f;

    Handle<MotionFactorSource> sceneMotion;  // on SceneMotionObject, only when motionDriven
    bool motionDriven = false;               // scene data
    int speedPercent = 0;                    // scene data: full speed in hundredths

    // Per-frame message.
    void AnimationLoopUpdate();
    // Start message.
    void InitAnimationLooper();
};

}  // namespace sb
