#include "platform/desktop/DesktopBackend.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/audio/AudioMixer.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/desktop/Screenshot.h"
#include "platform/input/GameView.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"

namespace sb {

DesktopBackend::DesktopBackend(DesktopOptions options)
    : options_(std::move(options)), scriptFrames_(options_.script.entries().size(), -1) {}

DesktopBackend::~DesktopBackend() {
    // Without Close the engine may already be gone: leave it alone.
    engine_ = nullptr;
    Shutdown();
}

bool DesktopBackend::Open(Engine& engine) {
    Log& log = engine.log();
    if (!window_.Open(options_, "Switchback", log)) return false;
    if (!renderer_.Open(log)) {
        Shutdown();
        return false;
    }
    engine_ = &engine;
    Input& input = engine.input();
    input.SetMousePresent(true);
    input.SetScreenSize(GameView::kWidth, GameView::kHeight);
    FollowDrawableSize(input);
    if (audio_.Open(engine.audio(), log)) {
        engine.SetAudioDeviceDriven(true);
    }
    return true;
}

void DesktopBackend::FollowDrawableSize(Input& input) {
    int ww = 0, wh = 0;
    window_.DrawableSize(drawableWidth_, drawableHeight_);
    window_.WindowSize(ww, wh);
    input_.SetViewport(ww, wh, drawableWidth_, drawableHeight_);
    // Swipe thresholds are in inches of view pixels: an inch of the display is as many view
    // pixels as the fitted view gives it, so a drag of one inch stays one inch at any size.
    const float viewPoints = drawableWidth_ > 0 ? input_.view().width * static_cast<float>(ww) /
                                                      static_cast<float>(drawableWidth_)
                                                : 0.0f;
    const float dpi = window_.Dpi();
    input.SetDpi(viewPoints > 0.0f ? dpi * static_cast<float>(GameView::kWidth) / viewPoints : dpi);
}

bool DesktopBackend::PumpEvents(Engine& engine) {
    Input& input = engine.input();
    bool open = true;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                open = false;
                break;
            case SDL_WINDOWEVENT:
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) open = false;
                if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) FollowDrawableSize(input);
                break;
            case SDL_KEYDOWN:
                if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) window_.ToggleFullscreen();
                break;
            default:
                break;
        }
        input_.Handle(e, input);
    }
    input_.Tick(static_cast<float>(lastDelta_), input);
    FeedScript(input);
    ++framesPumped_;
    return open;
}

void DesktopBackend::QueueScripted(const InputEvent& event, Input& input) {
    // The window has a mouse, so touches do not stand in for it: a scripted finger 0 is also the
    // left button, queued in the order DesktopInput gives the window's own mouse.
    using Kind = InputEvent::Kind;
    const bool finger0 =
        event.fingerId == 0 && (event.kind == Kind::TouchDown || event.kind == Kind::TouchMove ||
                                event.kind == Kind::TouchUp);
    if (finger0) {
        input.QueueEvent(InputEvent::MouseMove(event.x, event.y));
        if (event.kind == Kind::TouchDown) input.QueueEvent(InputEvent::MouseButtonDown(0));
        if (event.kind == Kind::TouchUp) input.QueueEvent(InputEvent::MouseButtonUp(0));
    }
    input.QueueEvent(event);
}

void DesktopBackend::FeedScript(Input& input) {
    const auto& entries = options_.script.entries();
    // An entry's frame is fixed in the first frame that starts once its time is reached; it is
    // queued `frameOffset` frames later (a tap's or swipe's later parts). Entries already queued
    // are skipped by scriptNext_ (all before it) or marked kQueued.
    constexpr int64_t kQueued = -2;
    for (size_t i = scriptNext_; i < entries.size(); ++i) {
        int64_t& frame = scriptFrames_[i];
        if (frame == kQueued) continue;
        if (frame < 0 && entries[i].time <= elapsed_ + 1e-9) frame = framesPumped_;
        if (frame >= 0 && frame + entries[i].frameOffset <= framesPumped_) {
            QueueScripted(entries[i].event, input);
            frame = kQueued;
        }
    }
    while (scriptNext_ < entries.size() && scriptFrames_[scriptNext_] == kQueued)
        ++scriptNext_;
}

namespace {
// The render benchmark's median and percentile leave out this much real time at the start.
constexpr double kBenchmarkSettleSeconds = 1.0;
}  // namespace

double DesktopBackend::NextFrameDelta(Engine& engine) {
    if (options_.benchmarkSeconds) {
        lastDelta_ = pacer_.NextFrame(0);
        const double measured = pacer_.lastMeasured();
        if (measured > 0.0) {
            ++benchmarkFrames_;
            if (measured > benchmarkSlowest_) {
                benchmarkSlowest_ = measured;
                benchmarkSlowestFrame_ = benchmarkFrames_;
            }
            if (benchmarkElapsed_ >= kBenchmarkSettleSeconds) benchmarkSettled_.push_back(measured);
            benchmarkElapsed_ += measured;
        }
        if (benchmarkElapsed_ >= *options_.benchmarkSeconds) finished_ = true;
    } else if (options_.fixedStep) {
        lastDelta_ = 1.0 / kFixedStepFramesPerSecond;
    } else {
        lastDelta_ = pacer_.NextFrame(engine.time().targetFrameRate());
    }
    elapsed_ += lastDelta_;
    return lastDelta_;
}

void DesktopBackend::Render(Engine& engine) {
    const bool last = options_.screenshotSeconds ? elapsed_ >= *options_.screenshotSeconds
                                                 : !options_.screenshotFile.empty();
    if (options_.fixedStep && !options_.screenshotFile.empty() && !last) return;
    renderer_.Draw(engine, drawableWidth_, drawableHeight_);
    if (last) {
        finished_ = true;
        if (!options_.screenshotFile.empty()) {
            std::string error;
            screenshotOk_ = Screenshot::Capture(drawableWidth_, drawableHeight_,
                                                options_.screenshotFile, error);
            if (!screenshotOk_) engine.log().Error("screenshot: {}", error);
        }
    }
    window_.Swap();
}

bool DesktopBackend::Finished(const Engine& engine) const {
    (void)engine;
    return finished_;
}

void DesktopBackend::Close(Engine& engine) {
    (void)engine;
    if (options_.benchmarkSeconds && !benchmarkPrinted_) {
        benchmarkPrinted_ = true;
        const double fps = benchmarkElapsed_ > 0.0
                               ? static_cast<double>(benchmarkFrames_) / benchmarkElapsed_
                               : 0.0;
        std::vector<double>& settled = benchmarkSettled_;
        std::sort(settled.begin(), settled.end());
        auto rank = [&](double q) {
            if (settled.empty()) return 0.0;
            auto i = static_cast<size_t>(q * static_cast<double>(settled.size() - 1) + 0.5);
            return settled[std::min(i, settled.size() - 1)];
        };
        std::printf(
            "benchmark-render: %lld frames in %.2f s: %.1f fps, slowest frame %.2f ms (frame "
            "%lld), after %.0f s: median %.2f ms, 99th percentile %.2f ms\n",
            static_cast<long long>(benchmarkFrames_), benchmarkElapsed_, fps,
            benchmarkSlowest_ * 1e3, static_cast<long long>(benchmarkSlowestFrame_),
            kBenchmarkSettleSeconds, rank(0.5) * 1e3, rank(0.99) * 1e3);
        std::fflush(stdout);
    }
    Shutdown();
}

void DesktopBackend::Shutdown() {
    // The sound callback stops before anything it reaches can go.
    audio_.Close();
    if (engine_) {
        engine_->SetAudioDeviceDriven(false);
        engine_ = nullptr;
    }
    renderer_.Close();
    window_.Close();
}

}  // namespace sb
