/*
 * Turns SDL events into queued engine events and key states, remembering what is held so that
 * presses and releases stay paired. Handle maps pointer positions through ViewPoint, which depends
 * on the scales and view rectangle stored by SetViewport, so SetViewport has to run before pointer
 * events arrive and again after a size change. Key updates the held names and the tilt flags; Tick
 * later eases the tilt toward what those flags ask for. Losing focus clears the held state through
 * ReleaseAll.
 */
#include "platform/desktop/DesktopInput.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/input/GameView.h"
#include "platform/input/Input.h"
#include "platform/input/InputEvent.h"

namespace sb {

namespace {

// KeyName searches this after its letter and digit ranges. The array size has to match the rows:
// with too few, the spare entries would be code 0 with an empty name.
constexpr std::array<std::pair<SDL_Keycode, std::string_view>, 44> kNamedKeys{{
    {SDLK_UP, "Up"},
    {SDLK_DOWN, "Down"},
    {SDLK_LEFT, "Left"},
    {SDLK_RIGHT, "Right"},
    {SDLK_SPACE, "Space"},
    {SDLK_RETURN, "Return"},
    {SDLK_KP_ENTER, "Return"},
    {SDLK_ESCAPE, "Escape"},
    {SDLK_TAB, "Tab"},
    {SDLK_BACKSPACE, "Backspace"},
    {SDLK_DELETE, "Delete"},
    {SDLK_INSERT, "Insert"},
    {SDLK_HOME, "Home"},
    {SDLK_END, "End"},
    {SDLK_PAGEUP, "PageUp"},
    {SDLK_PAGEDOWN, "PageDown"},
    {SDLK_LSHIFT, "LeftShift"},
    {SDLK_RSHIFT, "RightShift"},
    {SDLK_LCTRL, "LeftControl"},
    {SDLK_RCTRL, "RightControl"},
    {SDLK_LALT, "LeftAlt"},
    {SDLK_RALT, "RightAlt"},
    {SDLK_F1, "F1"},
    {SDLK_F2, "F2"},
    {SDLK_F3, "F3"},
    {SDLK_F4, "F4"},
    {SDLK_F5, "F5"},
    {SDLK_F6, "F6"},
    {SDLK_F7, "F7"},
    {SDLK_F8, "F8"},
    {SDLK_F9, "F9"},
    {SDLK_F10, "F10"},
    {SDLK_F11, "F11"},
    {SDLK_F12, "F12"},
    {SDLK_MINUS, "Minus"},
    {SDLK_EQUALS, "Equals"},
    {SDLK_COMMA, "Comma"},
    {SDLK_PERIOD, "Period"},
    {SDLK_SLASH, "Slash"},
    {SDLK_SEMICOLON, "Semicolon"},
    {SDLK_QUOTE, "Quote"},
    {SDLK_LEFTBRACKET, "LeftBracket"},
    {SDLK_RIGHTBRACKET, "RightBracket"},
    {SDLK_BACKQUOTE, "BackQuote"},
}};

// "A".."Z" and "0".."9" as string views into static storage.
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
constexpr char kDigits[] = "0123456789";

// SDL button → engine mouse button (0 left, 1 right, 2 middle), or -1.
int EngineMouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT:
            return 0;
        case SDL_BUTTON_RIGHT:
            return 1;
        case SDL_BUTTON_MIDDLE:
            return 2;
        default:
            return -1;
    }
}

}  // namespace

std::string_view DesktopInput::KeyName(SDL_Keycode key) {
    // SDL reports letters by their lower-case code even with Shift down. SDLK_c is 2 past SDLK_a,
    // so the view is one character at kLetters + 2, "C".
    if (key >= SDLK_a && key <= SDLK_z) return {kLetters + (key - SDLK_a), 1};
    if (key >= SDLK_0 && key <= SDLK_9) return {kDigits + (key - SDLK_0), 1};
    // SDL numbers the keypad 1 to 9 and then 0, so 0 needs its own test. Keypad 3 gives kDigits +
    // 1 + 2, "3", the same name as the main-row key.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return {kDigits + 1 + (key - SDLK_KP_1), 1};
    if (key == SDLK_KP_0) return {kDigits, 1};
    for (const auto& [code, name] : kNamedKeys) {
        if (code == key) return name;
    }
    return {};
}

void DesktopInput::SetViewport(int windowWidth, int windowHeight, int drawableWidth,
                               int drawableHeight) {
    // Drawable pixels per window point: 640 points over 1280 pixels gives 2. A window size of zero
    // falls back to 1 instead of dividing by zero.
    scaleX_ = windowWidth > 0 ? static_cast<float>(drawableWidth) / windowWidth : 1.0f;
    scaleY_ = windowHeight > 0 ? static_cast<float>(drawableHeight) / windowHeight : 1.0f;
    drawableHeight_ = drawableHeight;
    view_ = GameView::Fit(drawableWidth, drawableHeight);
}

// Scales to drawable pixels and flips y before the view mapping. With a drawable 1920 high and a
// scale of 2, window y 0 becomes 1919 and window y 100 becomes 1719.
Vector2 DesktopInput::ViewPoint(int windowX, int windowY) const {
    // The top row of the window is the drawable's row drawableHeight - 1.
    const Vector2 drawable(
        static_cast<float>(windowX) * scaleX_,
        static_cast<float>(drawableHeight_ - 1) - static_cast<float>(windowY) * scaleY_);
    return GameView::ToView(view_, drawable);
}

void DesktopInput::Handle(const SDL_Event& event, Input& input) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            Key(event.key, input);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            int button = EngineMouseButton(event.button.button);
            // Leaves the switch, so an unmapped button queues nothing, not even a move.
            if (button < 0) break;
            bool down = event.type == SDL_MOUSEBUTTONDOWN;
            const Vector2 p = ViewPoint(event.button.x, event.button.y);
            const float x = p.x, y = p.y;
            // Queued ahead of the button event so that the press or release takes effect at the
            // new position.
            input.QueueEvent(InputEvent::MouseMove(x, y));
            // A repeated press, or a release arriving after ReleaseAll cleared the bits, matches
            // the stored state and is dropped. Since the bit is known to differ from the new
            // state, the XOR below sets or clears it correctly; button 1 uses mask 2.
            bool held = (mouseButtonsHeld_ >> button) & 1;
            if (down != held) {
                mouseButtonsHeld_ ^= 1 << button;
                input.QueueEvent(down ? InputEvent::MouseButtonDown(button)
                                      : InputEvent::MouseButtonUp(button));
            }
            if (button == 0 && down != touching_) {
                touching_ = down;
                input.QueueEvent(down ? InputEvent::TouchDown(0, x, y)
                                      : InputEvent::TouchUp(0, x, y));
            }
            // Kept for ReleaseAll, because a focus event carries no position to lift the touch at.
            lastX_ = x;
            lastY_ = y;
            break;
        }
        case SDL_MOUSEMOTION: {
            const Vector2 p = ViewPoint(event.motion.x, event.motion.y);
            const float x = p.x, y = p.y;
            input.QueueEvent(InputEvent::MouseMove(x, y));
            if (touching_) input.QueueEvent(InputEvent::TouchMove(0, x, y));
            lastX_ = x;
            lastY_ = y;
            break;
        }
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) ReleaseAll(input);
            break;
        default:
            break;
    }
}

void DesktopInput::Key(const SDL_KeyboardEvent& e, Input& input) {
    // Auto-repeat would otherwise queue another tap for as long as a tap key stays down.
    if (e.repeat) return;
    bool down = e.state == SDL_PRESSED;
    SDL_Keycode key = e.keysym.sym;
    // Arrow and letter have separate flags, so letting go of A while Left is still down keeps the
    // tilt to the left.
    switch (key) {
        case SDLK_LEFT:
            tiltLeftArrow_ = down;
            break;
        case SDLK_a:
            tiltLeftKey_ = down;
            break;
        case SDLK_RIGHT:
            tiltRightArrow_ = down;
            break;
        case SDLK_d:
            tiltRightKey_ = down;
            break;
        default:
            break;
    }
    std::string_view name = KeyName(key);
    if (name.empty()) return;
    // A key of one of the input map's tap points taps there, as a finger would; not while the
    // mouse holds the touch.
    if (down && !touching_) {
        // Down and up are queued together, so the key's later release has no touch to end. The
        // first tap point listing the key wins, even if another lists it too.
        for (const auto& [tapName, tap] : input.inputMap().taps()) {
            if (std::find(tap.keys.begin(), tap.keys.end(), name) == tap.keys.end()) continue;
            // Tap points are game-view pixels; negative ones count from the right or top edge.
            const float x = tap.x < 0.0f ? static_cast<float>(GameView::kWidth) + tap.x : tap.x;
            // A tap.y of -50 becomes kHeight - 50.
            const float y = tap.y < 0.0f ? static_cast<float>(GameView::kHeight) + tap.y : tap.y;
            input.QueueEvent(InputEvent::TouchDown(0, x, y));
            input.QueueEvent(InputEvent::TouchUp(0, x, y));
            break;
        }
    }
    // Keypad Enter and Return share a name: the name is held while either is.
    auto it = heldKeys_.find(name);
    // The state changes only when the name enters or leaves the set, so a release that follows
    // ReleaseAll has no effect.
    if (down && it == heldKeys_.end()) {
        heldKeys_.emplace(name);
        input.SetKeyState(name, true);
    } else if (!down && it != heldKeys_.end()) {
        heldKeys_.erase(it);
        input.SetKeyState(name, false);
    }
}

void DesktopInput::ReleaseAll(Input& input) {
    // The names are read from the set, so it is cleared after the loop.
    for (const std::string& name : heldKeys_)
        input.SetKeyState(name, false);
    heldKeys_.clear();
    for (int b = 0; b < Input::kMouseButtons; ++b) {
        if ((mouseButtonsHeld_ >> b) & 1) input.QueueEvent(InputEvent::MouseButtonUp(b));
    }
    mouseButtonsHeld_ = 0;
    if (touching_) {
        touching_ = false;
        input.QueueEvent(InputEvent::TouchUp(0, lastX_, lastY_));
    }
    // tilt_ itself is left alone: the next Tick calls find a target of 0 and ease it back.
    tiltLeftArrow_ = tiltLeftKey_ = tiltRightArrow_ = tiltRightKey_ = false;
}

void DesktopInput::Tick(float realSeconds, Input& input) {
    // Gives -1, 0 or 1; holding both directions cancels out to 0.
    float target = static_cast<float>(tiltRightArrow_ || tiltRightKey_) -
                   static_cast<float>(tiltLeftArrow_ || tiltLeftKey_);
    float step = kTiltRate * std::max(realSeconds, 0.0f);
    // The min and max stop at the target instead of overshooting. At 1/60 s the step is about
    // 0.067, so a tilt of 0.95 heading for 1 lands on exactly 1, and the equality test below then
    // ends the stream of events.
    float next = tilt_ < target ? std::min(tilt_ + step, target) : std::max(tilt_ - step, target);
    if (next == tilt_) return;
    tilt_ = next;
    input.QueueEvent(InputEvent::Tilt(tilt_));
}

}  // namespace sb
