/*
 * Holds the clock and weight of one clip; AnimationPlayer drives it through AdvanceFade, then
 * AdvanceTime. Both only report that the state should stop, and the player then calls Reset.
 * SampleTime maps the stored time into the clip without changing it.
 */
#include "platform/animation/AnimationState.h"

#include "platform/core/Mathf.h"

namespace sb {
namespace {

// A fade counts as finished this close to its length, so that a fade of 0.3 s ends after 18
// steps of 1/60 s despite rounding in the summed float steps.
constexpr float kFadeEndTolerance = 1e-5f;

}  // namespace

// The clip must not be null. wrapMode_ reads the member clip_, as the parameter has been moved
// from, which relies on clip_ being declared before wrapMode_.
AnimationState::AnimationState(std::string name, std::shared_ptr<const AnimationClip> clip)
    : name_(std::move(name)), clip_(std::move(clip)), wrapMode_(clip_->wrapMode()) {}

float AnimationState::normalizedTime() const {
    const float l = length();
    return l > 0.0f ? time_ / l : 0.0f;
}

void AnimationState::setWeight(float w) {
    weight_ = w;
    fading_ = false;
}

WrapMode AnimationState::EffectiveWrapMode() const {
    WrapMode mode = wrapMode_ == WrapMode::Default ? clip_->wrapMode() : wrapMode_;
    return mode == WrapMode::Default ? WrapMode::Once : mode;
}

float AnimationState::SampleTime() const {
    const float l = length();
    switch (EffectiveWrapMode()) {
        case WrapMode::Loop:
            return Mathf::Repeat(time_, l);
        case WrapMode::PingPong:
            return Mathf::PingPong(time_, l);
        default:
            return Mathf::Clamp(time_, 0.0f, l);
    }
}

bool AnimationState::AdvanceTime(float dt) {
    const float delta = dt * speed_;
    if (delta == 0.0f) return false;
    time_ += delta;
    const float l = length();
    switch (EffectiveWrapMode()) {
        case WrapMode::Loop:
            time_ = Mathf::Repeat(time_, l);
            // Keeps the time strictly below the length should the wrapped value come out equal to
            // it.
            if (time_ >= l) time_ = 0.0f;
            return false;
        case WrapMode::PingPong:
            time_ = Mathf::Repeat(time_, 2.0f * l);
            if (time_ >= 2.0f * l) time_ = 0.0f;
            return false;
        case WrapMode::ClampForever:
            return false;
        default:
            // The end depends on the direction, so a state running forwards from a negative time
            // is not ended early. The final time is the exact end, not the overshoot: at length 1,
            // a step from 0.99 to 1.007 gives 1.
            if (delta > 0.0f && time_ >= l) {
                finalTime_ = l;
                return true;
            }
            if (delta < 0.0f && time_ <= 0.0f) {
                finalTime_ = 0.0f;
                return true;
            }
            return false;
    }
}

bool AnimationState::AdvanceFade(float dt) {
    if (!fading_) return false;
    fadeElapsed_ += dt;
    if (fadeElapsed_ < fadeLength_ - kFadeEndTolerance) {
        // Computed from the start weight each time, so rounding does not build up in the weight
        // itself.
        weight_ = fadeFrom_ + (fadeTo_ - fadeFrom_) * (fadeElapsed_ / fadeLength_);
        return false;
    }
    weight_ = fadeTo_;
    fading_ = false;
    return stopAtZero_ && fadeTo_ <= 0.0f;
}

void AnimationState::FadeTo(float target, float fadeLength, bool stopAtZero) {
    finalPending_ = false;
    // Avoids a division by zero length later. stopAtZero has no effect here; StopOthersOfLayer
    // resets states itself in this case.
    if (fadeLength <= 0.0f) {
        weight_ = target;
        fading_ = false;
        return;
    }
    fading_ = true;
    stopAtZero_ = stopAtZero;
    fadeFrom_ = weight_;
    fadeTo_ = target;
    fadeLength_ = fadeLength;
    fadeElapsed_ = 0.0f;
}

void AnimationState::Reset() {
    enabled_ = false;
    weight_ = 0.0f;
    time_ = 0.0f;
    fading_ = false;
    finalPending_ = false;
}

}  // namespace sb
