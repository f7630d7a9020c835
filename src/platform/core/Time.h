#pragma once
// The engine's clocks. Game time is scaled by `timeScale` and runs from application start (a level
// load does not reset it); real time is the sum of unscaled frame times. Inside fixed-step and
// contact messages `time` and `deltaTime` read the fixed clock and the fixed step.
#include <cstdint>

namespace sb {

class Time {
public:
    float time() const { return static_cast<float>(inFixedStep_ ? fixedTime_ : time_); }
    double timeAsDouble() const { return inFixedStep_ ? fixedTime_ : time_; }
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float smoothDeltaTime() const { return smoothDeltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    double realtimeAsDouble() const { return realtime_; }
    // Real time when the current frame began (0 throughout the first frame).
    double frameStartRealtime() const { return frameStartRealtime_; }
    float timeSinceLevelLoad() const { return static_cast<float>(time_ - levelLoadTime_); }
    float fixedTime() const { return static_cast<float>(fixedTime_); }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float dt) { fixedDeltaTime_ = dt > 0.0001f ? dt : 0.0001f; }
    float timeScale() const { return timeScale_; }
    // Negative or non-finite scales are refused (kept at the previous value).
    void setTimeScale(float scale);
    float maximumDeltaTime() const { return maximumDeltaTime_; }
    int64_t frameCount() const { return frameCount_; }
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    bool inFixedStep() const { return inFixedStep_; }

    // Driven by the engine's frame loop.
    void BeginFrame(double realDelta);
    // Fixed steps to run this frame; each call to NextFixedStep() advances the fixed clock.
    bool NextFixedStep();
    void EndFixedSteps() { inFixedStep_ = false; }
    void MarkLevelLoaded() { levelLoadTime_ = time_; }

private:
    double time_ = 0;
    double realtime_ = 0;
    double frameStartRealtime_ = 0;
    double fixedTime_ = 0;
    double levelLoadTime_ = 0;
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float smoothDeltaTime_ = 0;
    float fixedDeltaTime_ = 0.02f;
    float timeScale_ = 1.0f;
    float maximumDeltaTime_ = 1.0f / 3.0f;
    int64_t frameCount_ = 0;
    int targetFrameRate_ = 60;
    bool inFixedStep_ = false;
};

}  // namespace sb
