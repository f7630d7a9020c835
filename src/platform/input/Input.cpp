/*
 * Turns queued input events into per-frame state that game code can poll. Events wait in a queue
 * until BeginFrame, which clears the last frame's edges, applies the events in order and then
 * derives touch phases and axis values. Keys feed named buttons and axes, mouse buttons also act
 * as keys, and without a mouse one finger drives mouse button 0. Presses and touches that start
 * and end within one frame are stretched over two, so polling once a frame does not miss them.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/Log.h"
#include "platform/core/Mathf.h"

namespace sb {

namespace {

bool IsTouchEvent(const InputEvent& e) {
    using K = InputEvent::Kind;
    return e.kind == K::TouchDown || e.kind == K::TouchMove || e.kind == K::TouchUp;
}

std::string MouseKeyName(int button) {
    return fmt::format("Mouse{}", button);
}

}  // namespace

// The edges last one frame. A release put off by Set takes effect here, which makes `up` true in
// the frame after the press.
void Input::Latch::NewFrame() {
    down = false;
    up = false;
    if (releaseNextFrame) {
        releaseNextFrame = false;
        held = false;
        up = true;
    }
}

// Press and release in one frame: `held` and `down` stay true for that frame, and the next
// NewFrame turns them into `up`. A second press before then cancels the waiting release, and the
// two presses read as one.
void Input::Latch::Set(bool on) {
    if (on) {
        if (releaseNextFrame) {
            releaseNextFrame = false;  // pressed again before the delayed release
        } else if (!held) {
            held = true;
            down = true;
        }
    } else if (held && !releaseNextFrame) {
        if (down) {
            releaseNextFrame = true;  // pressed this frame: stay held so the press is seen
        } else {
            held = false;
            up = true;
        }
    }
}

Input::Input(Log& log) : log_(log) {}

// Button and axis states start afresh, but the held keys are kept. The closing Refresh therefore
// presses a new button at once if one of its keys is already down.
void Input::SetInputMap(InputMap map) {
    map_ = std::move(map);
    buttons_.clear();
    axes_.clear();
    keyToButtons_.clear();
    for (const auto& [name, keys] : map_.buttons()) {
        buttons_[name].keys = keys;
        for (const auto& key : keys)
            keyToButtons_[key].push_back(name);
    }
    for (const auto& [name, axis] : map_.axes())
        axes_[name].def = axis;
    for (auto& [name, b] : buttons_)
        Refresh(b);
}

void Input::QueueEvent(InputEvent event) {
    queue_.push_back(std::move(event));
}

void Input::SetKeyState(std::string_view keyName, bool down) {
    std::string key(keyName);
    QueueEvent(down ? InputEvent::KeyDown(std::move(key)) : InputEvent::KeyUp(std::move(key)));
}

void Input::SetScreenSize(int width, int height) {
    screenWidth_ = width;
    screenHeight_ = height;
}

// The order of the steps matters. Latches have to drop their old edges before events set new ones,
// and axes are computed last so that they see this frame's keys.
void Input::BeginFrame(float realDeltaTime) {
    realTime_ += realDeltaTime;
    for (auto& [name, b] : buttons_)
        b.latch.NewFrame();
    for (auto& m : mouseButtons_)
        m.NewFrame();

    // An ended touch stays listed for the frame in which it ended, so that its Ended phase can be
    // read, and goes at the start of the next.
    std::erase_if(touches_, [](const TouchState& t) { return t.ended; });
    for (auto& t : touches_) {
        t.frameStart = t.touch.position;
        t.began = t.moved = false;
    }

    // Held-back events go first; a finger with one held-back event keeps all its later events
    // back too, so its events stay in order.
    std::vector<InputEvent> events = std::move(heldBack_);
    heldBack_.clear();
    events.insert(events.end(), std::make_move_iterator(queue_.begin()),
                  std::make_move_iterator(queue_.end()));
    queue_.clear();
    // If down, up and down for one finger arrive together, the first down applies now and the rest
    // wait. The up applies in the next frame, and the second down in the one after, once the ended
    // touch is gone. Events other than touches are not held back.
    std::set<int> waitingFingers;
    for (auto& e : events) {
        if (IsTouchEvent(e) && (waitingFingers.count(e.fingerId) || !CanApplyNow(e))) {
            waitingFingers.insert(e.fingerId);
            heldBack_.push_back(std::move(e));
            continue;
        }
        Apply(e);
    }

    for (auto& t : touches_) {
        Touch& touch = t.touch;
        // A new touch reports Began and no delta, even if it also moved in this frame.
        if (t.began) {
            touch.phase = TouchPhase::Began;
            touch.deltaPosition = Vector2::zero();
            touch.deltaTime = 0;
            continue;
        }
        touch.phase =
            t.ended ? TouchPhase::Ended : (t.moved ? TouchPhase::Moved : TouchPhase::Stationary);
        // Measured from the frame's start, so several moves in one frame add up. A lift at a new
        // place reports Ended together with its last delta.
        touch.deltaPosition = touch.position - t.frameStart;
        touch.deltaTime = realDeltaTime;
    }

    for (auto& [name, a] : axes_) {
        auto anyHeld = [this](const std::vector<std::string>& keys) {
            return std::any_of(keys.begin(), keys.end(),
                               [this](const std::string& k) { return heldKeys_.count(k) > 0; });
        };
        // Opposite keys held together cancel to 0, and the value then falls back by gravity as if
        // neither were down.
        a.raw = (anyHeld(a.def.positive) ? 1.0f : 0.0f) - (anyHeld(a.def.negative) ? 1.0f : 0.0f);
        if (a.raw != 0) {
            // With snap, a reversal starts from 0 instead of first running back through the old
            // direction's values.
            if (a.def.snap && a.value != 0 && (a.raw > 0) != (a.value > 0)) a.value = 0;
            // Sensitivity is in units per second: at 3 and 1/60 s frames the value moves 0.05 a
            // frame and needs 20 frames from 0 to 1.
            a.value = Mathf::MoveTowards(a.value, a.raw, a.def.sensitivity * realDeltaTime);
        } else {
            a.value = Mathf::MoveTowards(a.value, 0.0f, a.def.gravity * realDeltaTime);
        }
    }
}

// A touch-up has to wait while its touch is in its first frame; otherwise Ended would replace
// Began before anyone could read it. A finger without a touch never waits.
bool Input::CanApplyNow(const InputEvent& e) const {
    const TouchState* t = FindTouch(e.fingerId);
    if (!t) return true;
    if (t->ended) return false;  // the finger's next touch starts after this one is gone
    return !(e.kind == InputEvent::Kind::TouchUp && t->began);
}

void Input::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::TouchDown:
        case K::TouchMove:
        case K::TouchUp:
            ApplyTouch(e);
            break;
        case K::Tilt:
            acceleration_.x = e.x;
            break;
        case K::ButtonDown:
        case K::ButtonUp: {
            auto it = buttons_.find(e.name);
            if (it == buttons_.end()) {
                WarnUnknown("button", e.name);
                break;
            }
            it->second.direct = e.kind == K::ButtonDown;
            Refresh(it->second);
            break;
        }
        case K::MouseMove:
            mousePosition_ = {e.x, e.y};
            break;
        case K::MouseButtonDown:
        case K::MouseButtonUp:
            SetMouseButton(e.button, e.kind == K::MouseButtonDown);
            break;
        case K::KeyDown:
        case K::KeyUp:
            SetKey(e.name, e.kind == K::KeyDown);
            break;
    }
}

void Input::ApplyTouch(const InputEvent& e) {
    using K = InputEvent::Kind;
    const Vector2 pos{e.x, e.y};
    TouchState* t = FindTouch(e.fingerId);
    if (e.kind == K::TouchDown && !t) {
        TouchState s;
        s.touch.fingerId = e.fingerId;
        s.touch.position = pos;
        s.frameStart = pos;
        s.began = true;
        // A touch continues a series when it starts soon enough after the last lift and close
        // enough to it. The distance is set in inches and scaled by dpi_, so it is the same
        // physical size on any screen.
        bool series = realTime_ - lastTapEnd_ <= kMultiTapSeconds &&
                      (pos - lastTapPosition_).magnitude() <= kMultiTapInches * dpi_;
        s.touch.tapCount = series ? lastTapCount_ + 1 : 1;
        touches_.push_back(s);
        // The first finger down becomes the mouse and keeps that role until it lifts. Other
        // fingers already down don't inherit it; the next touch-down does.
        if (!mousePresent_ && mouseFinger_ < 0) {
            mouseFinger_ = e.fingerId;
            mousePosition_ = pos;
            SetMouseButton(0, true);
        }
        return;
    }
    if (!t) {
        log_.Warning("input: {} for finger {}, which is not down; ignored",
                     e.kind == K::TouchMove ? "touch-move" : "touch-up", e.fingerId);
        return;
    }
    if (e.kind == K::TouchDown) {
        log_.Warning("input: touch-down for finger {}, which is already down; read as a move",
                     e.fingerId);
    }
    // A move to the same position leaves `moved` unset, so the touch reads as Stationary.
    if (!(t->touch.position == pos)) {
        t->touch.position = pos;
        t->moved = true;
    }
    if (e.fingerId == mouseFinger_) mousePosition_ = pos;
    if (e.kind == K::TouchUp) {
        t->ended = true;
        lastTapEnd_ = realTime_;
        lastTapPosition_ = pos;
        lastTapCount_ = t->touch.tapCount;
        if (e.fingerId == mouseFinger_) {
            mouseFinger_ = -1;
            SetMouseButton(0, false);
        }
    }
}

void Input::SetKey(std::string_view key, bool down) {
    auto held = heldKeys_.find(key);
    if (down == (held != heldKeys_.end())) return;  // key repeat, or a release never pressed
    if (down) {
        heldKeys_.emplace(key);
    } else {
        heldKeys_.erase(held);
    }
    // A key bound to no button has still been recorded as held above, since axes look keys up
    // there.
    auto bound = keyToButtons_.find(key);
    if (bound == keyToButtons_.end()) return;
    for (const auto& name : bound->second)
        Refresh(buttons_.find(name)->second);
}

void Input::SetMouseButton(int button, bool down) {
    if (button < 0 || button >= kMouseButtons) return;
    mouseButtons_[button].Set(down);
    // Mouse button 0 also counts as the key "Mouse0", so an input map can bind it to buttons and
    // axes.
    SetKey(MouseKeyName(button), down);
}

// A button is on while it is pressed directly or any of its keys is held. With two keys down,
// releasing one changes nothing, and the early return keeps the latch from seeing a false edge.
void Input::Refresh(ButtonState& b) {
    bool raw = b.direct || std::any_of(b.keys.begin(), b.keys.end(), [this](const std::string& k) {
                   return heldKeys_.count(k) > 0;
               });
    if (raw == b.raw) return;
    b.raw = raw;
    b.latch.Set(raw);
}

// `index` is a place in the current list, not a finger id, and can change between frames as ended
// touches are removed.
Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) {
        throw std::out_of_range(
            fmt::format("Input::GetTouch({}): there are {} touches", index, touchCount()));
    }
    return touches_[static_cast<size_t>(index)].touch;
}

Input::TouchState* Input::FindTouch(int fingerId) {
    for (auto& t : touches_) {
        if (t.touch.fingerId == fingerId) return &t;
    }
    return nullptr;
}

const Input::TouchState* Input::FindTouch(int fingerId) const {
    return const_cast<Input*>(this)->FindTouch(fingerId);
}

const Input::ButtonState* Input::FindButton(std::string_view name) const {
    auto it = buttons_.find(name);
    if (it != buttons_.end()) return &it->second;
    WarnUnknown("button", name);
    return nullptr;
}

const Input::AxisState* Input::FindAxis(std::string_view name) const {
    auto it = axes_.find(name);
    if (it != axes_.end()) return &it->second;
    WarnUnknown("axis", name);
    return nullptr;
}

// Each kind and name pair warns once, so polling every frame does not flood the log. A button and
// an axis of the same name warn separately.
void Input::WarnUnknown(std::string_view kind, std::string_view name) const {
    std::string id = fmt::format("{}:{}", kind, name);
    if (!warned_.insert(id).second) return;
    log_.Warning("input: unknown {} \"{}\" (not in the input map); it reads as {}", kind, name,
                 kind == "axis" ? "0" : "not pressed");
}

bool Input::GetButton(std::string_view name) const {
    const ButtonState* b = FindButton(name);
    // Reads the latch, not `raw`: after a press and release within one frame `raw` is already
    // false while `held` still shows the press.
    return b && b->latch.held;
}

bool Input::GetButtonDown(std::string_view name) const {
    const ButtonState* b = FindButton(name);
    return b && b->latch.down;
}

bool Input::GetButtonUp(std::string_view name) const {
    const ButtonState* b = FindButton(name);
    return b && b->latch.up;
}

float Input::GetAxis(std::string_view name) const {
    const AxisState* a = FindAxis(name);
    return a ? a->value : 0.0f;
}

// The -1, 0 or 1 of the held keys, without the smoothing that GetAxis returns.
float Input::GetAxisRaw(std::string_view name) const {
    const AxisState* a = FindAxis(name);
    return a ? a->raw : 0.0f;
}

// An index out of range reads as not pressed, without a warning.
bool Input::GetMouseButton(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons_[button].held;
}

bool Input::GetMouseButtonDown(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons_[button].down;
}

bool Input::GetMouseButtonUp(int button) const {
    return button >= 0 && button < kMouseButtons && mouseButtons_[button].up;
}

}  // namespace sb
