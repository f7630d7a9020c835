#pragma once
// Paces frames to a target rate and measures the real time each frame took. Works with or
// without vsync: it only sleeps off what is left of the frame's period.
#include <chrono>

namespace sb {

class FramePacer {
public:
    static constexpr double kMaxDelta = 0.1;  // longer stalls (dragging the window) count as this

    // Waits until 1/targetFps after the previous frame began (no wait for targetFps <= 0), then
    // returns the seconds since the previous call, clamped to [0, kMaxDelta]. The first call
    // returns one period (1/60 s without a target) without waiting.
    double NextFrame(int targetFps);
    // The seconds the last NextFrame measured before clamping (0 for the first call).
    double lastMeasured() const { return lastMeasured_; }

private:
    using Clock = std::chrono::steady_clock;
    Clock::time_point last_{};
    double lastMeasured_ = 0.0;
    bool started_ = false;
};

}  // namespace sb
