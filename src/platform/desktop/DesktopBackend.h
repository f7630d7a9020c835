#pragma once
// The desktop front end: the game in an SDL2 window drawn with OpenGL 3.3, sound through an SDL
// audio device, keyboard and mouse as the engine's touches, keys and tilt (see DesktopInput).
//
// Frames follow real time, paced to the engine's target frame rate (with vsync when asked);
// the frame time handed to the engine is the measured one, clamped to [0, 0.1] s. The engine's
// screen is the game view (GameView), fitted into the window with bars; it keeps its size when
// the window is resized. F11 toggles full screen; closing the window
// ends the run. With DesktopOptions::screenshotSeconds the run ends by itself, and with a
// screenshot file the last frame is saved as a PNG. With DesktopOptions::benchmarkSeconds frames
// run unpaced for that long and Close prints
//   "benchmark-render: F frames in S s: R fps, slowest frame M ms (frame N), after 1 s:
//    median A ms, 99th percentile B ms"
// (the first frame, which has nothing before it to measure, is not counted; the median and the
// percentile leave out the first second of frames, which load and warm up).
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/app/Backend.h"
#include "platform/desktop/AudioDevice.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/DesktopOptions.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FramePacer.h"
#include "platform/desktop/GlRenderer.h"

namespace sb {

class Input;
struct InputEvent;

class DesktopBackend : public Backend {
public:
    explicit DesktopBackend(DesktopOptions options);
    ~DesktopBackend() override;

    static constexpr int kFixedStepFramesPerSecond = 60;  // DesktopOptions::fixedStep

    bool Open(Engine& engine) override;
    bool PumpEvents(Engine& engine) override;
    double NextFrameDelta(Engine& engine) override;
    void Render(Engine& engine) override;
    bool Finished(const Engine& engine) const override;
    void Close(Engine& engine) override;

    // False once a screenshot was asked for and could not be written.
    bool screenshotOk() const { return screenshotOk_; }

private:
    // Takes the window's sizes into the mouse mapping and the input's dpi (in view pixels).
    void FollowDrawableSize(Input& input);
    // Queues the script's events that are due in the coming frame.
    void FeedScript(Input& input);
    static void QueueScripted(const InputEvent& event, Input& input);
    void Shutdown();

    DesktopOptions options_;
    DesktopWindow window_;
    GlRenderer renderer_;
    AudioDevice audio_;
    DesktopInput input_;
    FramePacer pacer_;
    size_t scriptNext_ = 0;              // first entry of the script not yet queued
    int64_t framesPumped_ = 0;           // frames whose events were pumped so far
    std::vector<int64_t> scriptFrames_;  // per entry: its frame once its time is reached, else -1
    Engine* engine_ = nullptr;           // between Open and Close, for the audio device's lifetime
    int drawableWidth_ = 0, drawableHeight_ = 0;
    double lastDelta_ = 0.0;
    double elapsed_ = 0.0;  // real seconds handed to the engine so far
    bool finished_ = false;
    bool screenshotOk_ = true;
    double benchmarkElapsed_ = 0.0;         // real seconds of the measured frames, unclamped
    int64_t benchmarkFrames_ = 0;           // frames measured by the render benchmark
    double benchmarkSlowest_ = 0.0;         // real seconds of the slowest of them
    int64_t benchmarkSlowestFrame_ = 0;     // its number, counting measured frames from 1
    std::vector<double> benchmarkSettled_;  // real seconds of each frame after the first second
    bool benchmarkPrinted_ = false;
};

}  // namespace sb
