/*
 * Keeps one clip of its game object's Animation looping, in one of two modes. With motionDriven
 * set, the start step finds the scene's motion source and the component stays, setting the clip
 * speed anew from the source's factor on each update. Otherwise the start step settles everything
 * once, by a fixed speed or by turning the Animation off, and the component removes itself.
 */
#include "world/AnimationLooper.h"

#include "platform/animation/Animation.h"
#include "platform/animation/AnimationState.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"
#include "world/RunDirector.h"

namespace sb {

namespace {

// Sets only speed and wrap mode and does not start playback; a null state, from a missing
// Animation or clip, is skipped.
void Loop(AnimationState* state, float speed) {
    if (!state) return;
    state->setSpeed(speed);
    state->setWrapMode(WrapMode::Loop);
}

}  // namespace

void AnimationLooper::InitAnimationLooper() {
    auto* animation = GetComponent<Animation>();
    AnimationState* state = animation ? animation->State(ids::LoopedClip) : nullptr;
    if (motionDriven) {
        sceneMotion = MotionFactorSource::FindInScene(scene());
        // speedPercent counts hundredths, so 150 gives speed 1.5. This holds until an update
        // replaces it with the blended speed.
        Loop(state, static_cast<float>(speedPercent) * 0.01f);
        return;
    }
    // Without the director this acts as on any device class but 1.
    const GameObject* directorObject = scene().Find(ids::DirectorObject);
    const RunDirector* director =
        directorObject ? directorObject->GetComponent<RunDirector>() : nullptr;
    if (director && director->deviceClass == 1) {
        // Device class 1 stops the whole Animation, not just the looped clip.
        if (animation) animation->setEnabled(false);
    } else {
        Loop(state, kFixedSpeed);
    }
    // The settings rest on the clip's state, so this mode needs no further updates.
    Destroy(this);
}

void AnimationLooper::AnimationLoopUpdate() {
    if (!motionDriven) return;
    auto* animation = GetComponent<Animation>();
    AnimationState* state = animation ? animation->State(ids::LoopedClip) : nullptr;
    if (!state) return;
    // Factor 0 gives kRestSpeed and factor 1 the full speedPercent / 100; values between blend
    // linearly.
    state->setSpeed(Mathf::Lerp(kRestSpeed, static_cast<float>(speedPercent) * 0.01f,
                                MotionFactorSource::FactorOf(sceneMotion.get())));
}

SB_REGISTER_COMPONENT(AnimationLooper) {
    t.Field("sceneMotion", &AnimationLooper::sceneMotion);
    t.Field("motionDriven", &AnimationLooper::motionDriven);
    t.Field("speedPercent", &AnimationLooper::speedPercent);
    t.Update(&AnimationLooper::AnimationLoopUpdate);
    t.Start(&AnimationLooper::InitAnimationLooper);
}

}  // namespace sb
