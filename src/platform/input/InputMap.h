#pragma once
// The named buttons and axes the game reads, and the keys behind them. Parsed from the "input"
// object of the content settings:
//
//   "input": {
//     "buttons": {                        // name -> keys that hold it (may be empty)
//       "JumpName": ["Up", "W", "Space"],
//       "PressButtonName": ["Mouse0"]
//     },
//     "axes": {
//       "InputAxisName": {
//         "positive": ["Right", "D"],     // keys that push toward +1   (default none)
//         "negative": ["Left", "A"],      // keys that push toward -1   (default none)
//         "sensitivity": 3,               // units/s toward the target  (default 3, >= 0)
//         "gravity": 3,                   // units/s back to 0          (default 3, >= 0)
//         "snap": true                    // reversing jumps to 0 first (default false)
//       }
//     },
//     "taps": {                           // name -> keys that tap the screen at a point
//       "PauseCorner": {
//         "keys": ["Escape", "P"],
//         "x": -2, "y": 1                 // pixels from the left and bottom edges; a negative
//       }                                 // value counts from the right or top edge
//     }
//   }
//
// Key names are the desktop backend's: letters "A".."Z", digits "0".."9", "Up", "Down", "Left",
// "Right", "Space", "Return", "Escape", "Tab", "Backspace", "LeftShift", ... (exact spelling,
// case sensitive). "Mouse0", "Mouse1", "Mouse2" are the mouse buttons; with no mouse present the
// first touch holds "Mouse0", so a press button bound to it also works from touches.
// Unknown fields are errors, so a misspelt field never silently falls back to its default.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Json.h"

namespace sb {

class InputMap {
public:
    struct Axis {
        std::vector<std::string> positive;
        std::vector<std::string> negative;
        float sensitivity = 3.0f;  // units per second toward the keys' target
        float gravity = 3.0f;      // units per second back to 0 with no key held
        bool snap = false;         // a key against the current sign restarts from 0
    };
    // A point the desktop taps (a touch down and up, as a finger would) when one of `keys` is
    // pressed. Pixels from the left and bottom edges; negative values count from the right or
    // top edge.
    struct Tap {
        std::vector<std::string> keys;
        float x = 0.0f;
        float y = 0.0f;
    };

    // Throws ContentError naming `source` and the field on malformed input.
    static InputMap FromJson(const Json& input, std::string_view source = "input");

    void AddButton(std::string name, std::vector<std::string> keys);
    void AddAxis(std::string name, Axis axis);
    void AddTap(std::string name, Tap tap);

    const std::map<std::string, std::vector<std::string>, std::less<>>& buttons() const {
        return buttons_;
    }
    const std::map<std::string, Axis, std::less<>>& axes() const { return axes_; }
    const std::map<std::string, Tap, std::less<>>& taps() const { return taps_; }

private:
    std::map<std::string, std::vector<std::string>, std::less<>> buttons_;
    std::map<std::string, Axis, std::less<>> axes_;
    std::map<std::string, Tap, std::less<>> taps_;
};

}  // namespace sb
