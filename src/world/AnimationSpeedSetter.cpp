/*
 * A one-shot setup run by the start message: it looks up the clip's state through the object's
 * Animation and gives it kSpeed, and a missing component or clip ends the work quietly.
 */
#include "world/AnimationSpeedSetter.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"

namespace sb {

void AnimationSpeedSetter::SetAnimationSpeed() {
    auto* animation = GetComponent<Animation>();
    AnimationState* state = animation ? animation->State(ids::PreviewCrossFadeClip) : nullptr;
    if (state) state->setSpeed(kSpeed);
}

SB_REGISTER_COMPONENT(AnimationSpeedSetter) {
    t.Start(&AnimationSpeedSetter::SetAnimationSpeed);
}

}  // namespace sb
