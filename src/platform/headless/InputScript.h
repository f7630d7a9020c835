#pragma once
// The headless runner's input script: one event per line, `TIME EVENT ARGS`, TIME in seconds of
// real time since the run started (non-decreasing from line to line). '#' starts a comment;
// blank lines are ignored. Events (pixels, origin bottom left, y up; finger id 0):
//
//   touch-down X Y | touch-move X Y | touch-up X Y
//   tap X Y                    a touch-down, and a touch-up at the same place one frame later
//   swipe up|down|left|right   a touch-down at the centre of the headless screen, a touch-move
//                              in each of the next 3 frames covering kSwipePixels in all, and a
//                              touch-up where the last move ended one frame after it
//   tilt X                     acceleration x
//   button-down NAME | button-up NAME   a named button of the input map
//
// An event is fed at the start of the first frame that begins at or after its TIME; the parts of
// a tap or swipe follow in later frames (Entry::frameOffset).
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/input/InputEvent.h"

namespace sb {

class InputScript {
public:
    // A fixed distance at the fixed headless screen (640×960 at 326 dpi: about 0.6 inch), well
    // beyond any swipe threshold and short enough to stay on screen from the centre.
    static constexpr float kSwipePixels = 200.0f;
    static constexpr int kSwipeMoveFrames = 3;

    struct Entry {
        double time = 0;      // seconds of real time, from the script
        int frameOffset = 0;  // frames after the frame in which `time` is reached
        InputEvent event;
        int line = 0;  // 1-based line of the script it came from
    };

    // Throws UsageError "SOURCE:LINE: reason" on a malformed line.
    static InputScript Parse(std::string_view text, std::string_view source);
    // Reads and parses a file; throws UsageError when it cannot be read or parsed.
    static InputScript Load(const std::filesystem::path& file);

    // In script order (a tap's or swipe's parts right after each other).
    const std::vector<Entry>& entries() const { return entries_; }

private:
    std::vector<Entry> entries_;
};

}  // namespace sb
