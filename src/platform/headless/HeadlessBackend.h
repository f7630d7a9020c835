#pragma once
// The backend of `switchback --headless`: no window and no sound device (the engine moves the
// mixer's voices on silently), frames of exactly 1/60 s of real time, input from a script, and
// an optional number of frames after which the run is over.
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/headless/InputScript.h"
#include "platform/input/GameView.h"
#include "platform/input/InputEvent.h"

namespace sb {

class HeadlessBackend : public Backend {
public:
    // The screen a headless run reports to the game: the game view (640×960) of a phone at
    // 326 dpi, no mouse.
    static constexpr int kScreenWidth = GameView::kWidth;
    static constexpr int kScreenHeight = GameView::kHeight;
    static constexpr float kDpi = 326.0f;
    static constexpr int kFramesPerSecond = 60;

    // `frameLimit`: frames to run; none: until the game quits.
    explicit HeadlessBackend(std::optional<int64_t> frameLimit, const InputScript& script = {});

    bool Open(Engine& engine) override;
    // Queues the script's events that are due by the start of the coming frame.
    bool PumpEvents(Engine& engine) override;
    double NextFrameDelta(Engine& engine) override;
    bool Finished(const Engine& engine) const override;

    int64_t framesRun() const { return framesRun_; }
    // The 0-based frame at whose start an event timed `seconds` after the run began is fed:
    // the first frame that starts at or after that time.
    static int64_t FirstFrameAt(double seconds);

private:
    struct Scheduled {
        int64_t frame;
        InputEvent event;
    };
    std::optional<int64_t> frameLimit_;
    std::vector<Scheduled> schedule_;  // by frame; script order within a frame
    size_t next_ = 0;
    int64_t framesRun_ = 0;
};

}  // namespace sb
