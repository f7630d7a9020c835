/*
 * Collects the cost of each frame and, whenever game time reaches the next minute, condenses the
 * window into one CSV row. Open must succeed first; until then AfterFrame does nothing.
 */
#include "platform/headless/FrameStatsRecorder.h"

#include <algorithm>

#include <fmt/format.h>

#include "platform/core/Engine.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/ResidentMemory.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/physics/PhysicsWorld.h"

namespace sb {

bool FrameStatsRecorder::Open(const std::filesystem::path& file) {
    out_.open(file, std::ios::out | std::ios::trunc);
    if (!out_) return false;
    out_ << kHeader << '\n';
    out_.flush();
    window_.reserve(4096);
    // Tested after the flush, so a header that could not be written also counts as failure.
    return static_cast<bool>(out_);
}

void FrameStatsRecorder::AfterFrame(Engine& engine, double stepSeconds) {
    if (!out_.is_open()) return;
    window_.push_back(stepSeconds);
    if (engine.time().time() >= kWindowSeconds * (rows_ + 1)) WriteRow(engine);
}

// The window is never empty here, because AfterFrame adds a cost first. After row 1, a frame
// ending at 185 s writes minute 3, not 2.
void FrameStatsRecorder::WriteRow(Engine& engine) {
    const double gameTime = engine.time().time();
    std::vector<double>& w = window_;
    // For an even count this is the upper of the two middle values: index 2 of 4.
    const auto middle = w.begin() + static_cast<std::ptrdiff_t>(w.size() / 2);
    std::nth_element(w.begin(), middle, w.end());
    const double median = *middle;
    const double slowest = *std::max_element(w.begin(), w.end());
    // The minute is the whole one reached, so a long frame that skips a minute keeps the count.
    rows_ = std::max(rows_ + 1, static_cast<int>(gameTime / kWindowSeconds));
    out_ << fmt::format("{},{:.2f},{},{:.4f},{:.4f},{},{},{},{},{}\n", rows_, gameTime, w.size(),
                        median * 1e3, slowest * 1e3, engine.scene().objectCount(),
                        engine.routines().count(), engine.invokes().count(),
                        engine.physics().contactPairCount(), ResidentMemoryBytes() / 1024);
    out_.flush();
    // Starts the next window while keeping the allocated capacity.
    w.clear();
}

}  // namespace sb
