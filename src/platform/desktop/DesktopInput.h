#pragma once
// Turns SDL keyboard, mouse and window-focus events into the engine's input: the left mouse
// button is touch 0 (down, moves while held, up) and mouse button 0; keys go to
// Input::SetKeyState under the input map's key names; the left/right arrows and A/D tilt the
// "device": acceleration x eases toward -1 / +1 while held and back to 0 when released.
//
// Positions: SDL reports window points, origin top left, y down; the engine wants game-view
// pixels (GameView), origin bottom left, y up. SetViewport gives the window's size in points and
// in drawable pixels (they differ on high-density displays); the view is fitted into the drawable
// area as the renderer draws it, so a click lands where the thing under it is drawn. Points in
// the bars map outside the view.
#include <SDL.h>

#include <set>
#include <string>
#include <string_view>

#include "platform/core/Geometry.h"
#include "platform/core/Vector2.h"

namespace sb {

class Input;

class DesktopInput {
public:
    // Units of acceleration x per second of real time, toward the held direction and back to 0.
    static constexpr float kTiltRate = 4.0f;

    // The input map's name for a key, or empty for keys the game never sees.
    static std::string_view KeyName(SDL_Keycode key);

    void SetViewport(int windowWidth, int windowHeight, int drawableWidth, int drawableHeight);
    // Game-view pixel of a window point.
    Vector2 ViewPoint(int windowX, int windowY) const;
    // The game view's rectangle in drawable pixels (origin bottom left).
    const Rect& view() const { return view_; }

    // Queues what one event means into `input`. Events this mapper does not use are ignored.
    void Handle(const SDL_Event& event, Input& input);
    // Moves the tilt on by `realSeconds` and queues a Tilt event when it changed.
    void Tick(float realSeconds, Input& input);
    float tilt() const { return tilt_; }

private:
    void Key(const SDL_KeyboardEvent& e, Input& input);
    // Lets go of every held key and the touch (the window lost the keyboard focus, so their
    // releases would never arrive).
    void ReleaseAll(Input& input);

    float scaleX_ = 1.0f, scaleY_ = 1.0f;
    int drawableHeight_ = 0;
    Rect view_;
    bool touching_ = false;
    float lastX_ = 0, lastY_ = 0;
    int mouseButtonsHeld_ = 0;  // bit per engine mouse button
    std::set<std::string, std::less<>> heldKeys_;
    bool tiltLeftArrow_ = false, tiltLeftKey_ = false;
    bool tiltRightArrow_ = false, tiltRightKey_ = false;
    float tilt_ = 0.0f;
};

}  // namespace sb
