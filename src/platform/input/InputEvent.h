#pragma once
// What a backend (headless input script, desktop window) tells the input model. Events are
// queued with Input::QueueEvent and applied in order at the next Input::BeginFrame.
#include <string>

namespace sb {

struct InputEvent {
    enum class Kind {
        TouchDown,        // fingerId, x, y
        TouchMove,        // fingerId, x, y
        TouchUp,          // fingerId, x, y
        Tilt,             // x: acceleration x (y and z keep their values)
        ButtonDown,       // name: a named button of the input map
        ButtonUp,         // name
        MouseMove,        // x, y
        MouseButtonDown,  // button: 0 left, 1 right, 2 middle
        MouseButtonUp,    // button
        KeyDown,          // name: a key name of the input map (see InputMap.h)
        KeyUp,            // name
    };

    Kind kind = Kind::TouchDown;
    int fingerId = 0;
    float x = 0, y = 0;  // pixels, origin bottom left, y up
    int button = 0;
    std::string name;

    static InputEvent TouchDown(int finger, float x, float y) {
        return Make(Kind::TouchDown, finger, x, y);
    }
    static InputEvent TouchMove(int finger, float x, float y) {
        return Make(Kind::TouchMove, finger, x, y);
    }
    static InputEvent TouchUp(int finger, float x, float y) {
        return Make(Kind::TouchUp, finger, x, y);
    }
    static InputEvent Tilt(float accelerationX) { return Make(Kind::Tilt, 0, accelerationX, 0); }
    static InputEvent ButtonDown(std::string name) { return Named(Kind::ButtonDown, name); }
    static InputEvent ButtonUp(std::string name) { return Named(Kind::ButtonUp, name); }
    static InputEvent MouseMove(float x, float y) { return Make(Kind::MouseMove, 0, x, y); }
    static InputEvent MouseButtonDown(int button) { return Mouse(Kind::MouseButtonDown, button); }
    static InputEvent MouseButtonUp(int button) { return Mouse(Kind::MouseButtonUp, button); }
    static InputEvent KeyDown(std::string key) { return Named(Kind::KeyDown, key); }
    static InputEvent KeyUp(std::string key) { return Named(Kind::KeyUp, key); }

private:
    static InputEvent Make(Kind kind, int finger, float x, float y) {
        InputEvent e;
        e.kind = kind;
        e.fingerId = finger;
        e.x = x;
        e.y = y;
        return e;
    }
    static InputEvent Named(Kind kind, std::string& name) {
        InputEvent e;
        e.kind = kind;
        e.name = std::move(name);
        return e;
    }
    static InputEvent Mouse(Kind kind, int button) {
        InputEvent e;
        e.kind = kind;
        e.button = button;
        return e;
    }
};

}  // namespace sb
