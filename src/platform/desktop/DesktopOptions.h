#pragma once
// How the desktop front end opens its window and when it stops on its own.
#include <filesystem>
#include <optional>

#include "platform/headless/InputScript.h"

namespace sb {

struct DesktopOptions {
    // Window size in screen points before it is scaled down to fit the display (portrait, as
    // the game is laid out for a phone held upright).
    int width = 640;
    int height = 960;
    bool fullscreen = false;
    // Wait for the display's refresh when presenting a frame.
    bool vsync = true;
    // When set, the run ends on its own after this many seconds of real time (measured as the
    // sum of the frame times handed to the engine).
    std::optional<double> screenshotSeconds;
    // When set, the last frame of the run (the first frame without screenshotSeconds) is read
    // back from the window and written here as a PNG, and the run ends.
    std::filesystem::path screenshotFile;
    // When set: a render benchmark of this many seconds of real time. Frames are not paced to
    // the target frame rate; at the end the frame rate and the slowest frame go to stdout.
    // Pair it with vsync off to measure more than the display's refresh.
    std::optional<double> benchmarkSeconds;
    // Scripted input fed beside the window's own: an event is queued in the first frame that
    // starts once its time (real seconds since the first frame) is reached, the later parts of
    // a tap or swipe that many frames after it. Positions are game-view pixels, as headless.
    InputScript script;
    // Frames of exactly 1/60 s, unpaced, as the headless runner steps them, so a script plays in
    // the window exactly as it does headless. With a screenshot only its frame is drawn: the
    // frames before it run at headless speed (a playthrough's pictures in seconds, not minutes).
    bool fixedStep = false;
};

}  // namespace sb
