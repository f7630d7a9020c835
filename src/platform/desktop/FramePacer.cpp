/*
 * Spaces calls at least one period apart and reports the real time between them.
 */
#include "platform/desktop/FramePacer.h"

#include <algorithm>
#include <thread>

namespace sb {

double FramePacer::NextFrame(int targetFps) {
    double period = targetFps > 0 ? 1.0 / targetFps : 0.0;
    Clock::time_point now = Clock::now();
    if (!started_) {
        started_ = true;
        last_ = now;
        return period > 0 ? period : 1.0 / 60.0;
    }
    if (period > 0) {
        Clock::time_point due = last_ + std::chrono::duration_cast<Clock::duration>(
                                            std::chrono::duration<double>(period));
        if (now < due) {
            std::this_thread::sleep_until(due);
            now = Clock::now();
        }
    }
    double delta = std::chrono::duration<double>(now - last_).count();
    // The next period counts from the actual wake-up, so a late frame is not caught up: at 50 fps,
    // a 30 ms frame is still followed by a full 20 ms one.
    last_ = now;
    lastMeasured_ = delta;
    return std::clamp(delta, 0.0, kMaxDelta);
}

}  // namespace sb
