#include "platform/headless/HeadlessBackend.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/input/Input.h"
#include "platform/services/ExternalLink.h"
#include "platform/services/Services.h"

namespace sb {

HeadlessBackend::HeadlessBackend(std::optional<int64_t> frameLimit, const InputScript& script)
    : frameLimit_(frameLimit) {
    for (const InputScript::Entry& e : script.entries()) {
        schedule_.push_back({FirstFrameAt(e.time) + e.frameOffset, e.event});
    }
    // The later parts of a tap or swipe may fall after events of later lines.
    std::stable_sort(schedule_.begin(), schedule_.end(),
                     [](const Scheduled& a, const Scheduled& b) { return a.frame < b.frame; });
}

int64_t HeadlessBackend::FirstFrameAt(double seconds) {
    // The tolerance absorbs decimal times that are not exact in binary (0.1 × 60).
    double frames = std::ceil(seconds * kFramesPerSecond - 1e-6);
    if (frames <= 0) return 0;
    // Script times far beyond any run still order correctly without overflowing.
    return frames < 1e15 ? static_cast<int64_t>(frames) : static_cast<int64_t>(1e15);
}

bool HeadlessBackend::Open(Engine& engine) {
    Input& input = engine.input();
    input.SetScreenSize(kScreenWidth, kScreenHeight);
    input.SetDpi(kDpi);
    input.SetMousePresent(false);
    // A headless run never starts a browser; the request still reaches the trace.
    engine.services().externalLink().SetLaunchEnabled(false);
    return true;
}

bool HeadlessBackend::PumpEvents(Engine& engine) {
    while (next_ < schedule_.size() && schedule_[next_].frame <= framesRun_) {
        engine.input().QueueEvent(schedule_[next_].event);
        ++next_;
    }
    return true;
}

double HeadlessBackend::NextFrameDelta(Engine& engine) {
    (void)engine;
    ++framesRun_;
    return 1.0 / kFramesPerSecond;
}

bool HeadlessBackend::Finished(const Engine& engine) const {
    (void)engine;
    return frameLimit_ && framesRun_ >= *frameLimit_;
}

}  // namespace sb
