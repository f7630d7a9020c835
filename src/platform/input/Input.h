#pragma once
// The input model the game reads: touches, acceleration, named buttons and axes, the mouse and
// the screen facts. Each engine owns one.
//
// Backends queue events (QueueEvent, SetKeyState) at any time; BeginFrame, called once at the
// start of each frame (frame step 1), applies them in order and then everything the game reads
// stays fixed until the next BeginFrame. Input runs on real (unscaled) time.
//
// Frame rules:
// - Touches keep the order in which they began; index 0 is the oldest. A touch reads Began in its
//   first frame (at the last position it reached in that frame), then Moved or Stationary, then
//   Ended for exactly one frame, after which it is gone. An up that arrives in the frame of its
//   own down is held back to the next frame, as is everything after it for that finger, so a
//   quick tap is never lost.
// - Buttons, keys and mouse buttons: "down" and "up" are true for the one frame in which the
//   state changed. A press and release within one frame reads held and down in that frame and up
//   in the next.
// - Without a mouse (headless, touch screens) the first touch drives mouse button 0 and the
//   mouse position; a touch that begins while another one drives the mouse does not take over.
// - acceleration starts at (0, 0, 0): a device lying flat, as far as the game is concerned (it
//   reads x and y only). A Tilt event sets x and keeps y and z.
#include <array>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"
#include "platform/input/InputEvent.h"
#include "platform/input/InputMap.h"
#include "platform/input/Touch.h"

namespace sb {

class Log;

class Input {
public:
    static constexpr int kMouseButtons = 3;
    // A touch that begins this soon after the previous one ended, this close to where it ended,
    // counts as the next tap of a series (Touch::tapCount).
    static constexpr float kMultiTapSeconds = 0.5f;
    static constexpr float kMultiTapInches = 0.4f;

    explicit Input(Log& log);

    // --- backend side ---
    // Replaces the named buttons and axes; their states start over.
    void SetInputMap(InputMap map);
    const InputMap& inputMap() const { return map_; }
    void QueueEvent(InputEvent event);
    // Queues a key change by key name (see InputMap.h); keys bound to nothing are ignored.
    void SetKeyState(std::string_view keyName, bool down);
    void BeginFrame(float realDeltaTime);
    void SetScreenSize(int width, int height);
    void SetDpi(float dpi) { dpi_ = dpi; }
    // With a mouse present, touches no longer drive the mouse.
    void SetMousePresent(bool present) { mousePresent_ = present; }

    // --- game side ---
    int touchCount() const { return static_cast<int>(touches_.size()); }
    // Throws std::out_of_range for an index outside [0, touchCount()).
    Touch GetTouch(int index) const;
    Vector3 acceleration() const { return acceleration_; }

    // Unknown names read false / 0 and log one warning per name.
    bool GetButton(std::string_view name) const;
    bool GetButtonDown(std::string_view name) const;
    bool GetButtonUp(std::string_view name) const;
    // Smoothed value in [-1, 1] (see InputMap::Axis).
    float GetAxis(std::string_view name) const;
    // -1, 0 or 1 from the keys held now.
    float GetAxisRaw(std::string_view name) const;

    Vector2 mousePosition() const { return mousePosition_; }
    // Buttons outside [0, kMouseButtons) read false.
    bool GetMouseButton(int button) const;
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButtonUp(int button) const;
    bool mousePresent() const { return mousePresent_; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    float dpi() const { return dpi_; }

private:
    // Held / went down / went up, with a release that waits one frame when the press came in
    // the same frame.
    struct Latch {
        bool held = false, down = false, up = false, releaseNextFrame = false;
        void NewFrame();
        void Set(bool on);
    };
    struct TouchState {
        Touch touch;
        Vector2 frameStart;  // position at the start of this frame
        bool began = false, moved = false, ended = false;
    };
    struct ButtonState {
        std::vector<std::string> keys;
        bool direct = false;  // held by ButtonDown events
        bool raw = false;     // direct or any key held
        Latch latch;
    };
    struct AxisState {
        InputMap::Axis def;
        float raw = 0, value = 0;
    };

    // False when the event has to wait for the next frame.
    bool CanApplyNow(const InputEvent& e) const;
    void Apply(const InputEvent& e);
    void ApplyTouch(const InputEvent& e);
    void SetKey(std::string_view key, bool down);
    void SetMouseButton(int button, bool down);
    void Refresh(ButtonState& b);
    TouchState* FindTouch(int fingerId);
    const TouchState* FindTouch(int fingerId) const;
    const ButtonState* FindButton(std::string_view name) const;
    const AxisState* FindAxis(std::string_view name) const;
    void WarnUnknown(std::string_view kind, std::string_view name) const;

    Log& log_;
    InputMap map_;
    std::vector<InputEvent> queue_;
    std::vector<InputEvent> heldBack_;  // events waiting for the next frame, in order
    std::vector<TouchState> touches_;
    std::map<std::string, ButtonState, std::less<>> buttons_;
    std::map<std::string, AxisState, std::less<>> axes_;
    std::map<std::string, std::vector<std::string>, std::less<>> keyToButtons_;
    std::set<std::string, std::less<>> heldKeys_;
    std::array<Latch, kMouseButtons> mouseButtons_;
    Vector2 mousePosition_;
    Vector3 acceleration_;
    int mouseFinger_ = -1;  // the touch that drives the mouse, or -1
    bool mousePresent_ = false;

    double realTime_ = 0;
    double lastTapEnd_ = -1e9;
    Vector2 lastTapPosition_;
    int lastTapCount_ = 0;

    int screenWidth_ = 640, screenHeight_ = 960;
    float dpi_ = 326;
    mutable std::set<std::string, std::less<>> warned_;
};

}  // namespace sb
