#include "platform/core/Time.h"

#include <cmath>

namespace sb {

void Time::setTimeScale(float scale) {
    if (std::isfinite(scale) && scale >= 0.0f) timeScale_ = scale;
}

void Time::BeginFrame(double realDelta) {
    if (!(realDelta >= 0.0)) realDelta = 0.0;
    ++frameCount_;
    frameStartRealtime_ = realtime_;
    realtime_ += realDelta;
    // A long stall (debugger, window drag) must not turn into a burst of catch-up steps.
    double clamped = realDelta > maximumDeltaTime_ ? maximumDeltaTime_ : realDelta;
    unscaledDeltaTime_ = static_cast<float>(clamped);
    deltaTime_ = static_cast<float>(clamped * timeScale_);
    time_ += clamped * timeScale_;
    // Smoothed delta: an exponential average that starts at the first frame's delta, so fixed
    // frames read exactly their delta.
    if (frameCount_ == 1) {
        smoothDeltaTime_ = deltaTime_;
    } else {
        smoothDeltaTime_ += (deltaTime_ - smoothDeltaTime_) * 0.2f;
    }
}

bool Time::NextFixedStep() {
    // A tiny tolerance keeps 1/60 s frames from drifting a step late after many frames.
    if (fixedTime_ + fixedDeltaTime_ <= time_ + 1e-7) {
        fixedTime_ += fixedDeltaTime_;
        inFixedStep_ = true;
        return true;
    }
    inFixedStep_ = false;
    return false;
}

}  // namespace sb
