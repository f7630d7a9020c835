#pragma once
// The press and glow of the pressable 3D buttons: MenuButton of the menus (frontend) and
// MissionsMenuButton of the missions pages. The pointer is the input map's press button
// (PressButtonName) at the mouse position; a ray from the button's ray camera through it, up to
// kRayReach units, finds the first collider it strikes, and each button says when that collider
// is its own. A press on the button marks it pressed; while it is held on the button the glow
// grows by kGlowStep a frame; a release ends the press, on the button or off it. Every frame the
// glow is capped at kGlowMax, eased toward 0 on game time and written to the float
// FloatPropertyC of the button's own material.
//
// The buttons keep `pressed` and `glow` as their own fields and decide what a press and a
// release on them do.
#include "platform/core/Vector3.h"

namespace sb {

class Camera;
class Collider;
class Component;
class Input;
class Material;

class ButtonPress {
public:
    static constexpr float kRayReach = 30.0f;     // world units from the ray camera
    static constexpr float kGlowStep = 0.075f;    // added per frame while held on the button
    static constexpr float kGlowMax = 0.6f;       // cap before the ease
    static constexpr float kGlowEaseRate = 4.0f;  // per second of game time, toward 0

    // What this frame's pointer did; both may happen in one frame.
    struct Frame {
        bool pressed = false;   // a press began on the button
        bool released = false;  // the press ended (on the button or off it)
    };

    // The first collider that the pointer's ray from `camera` strikes within kRayReach; null for
    // none. `button` gives the input and the physics world.
    static const Collider* PointerHit(Component& button, const Camera& camera);
    // The press, the hold's glow and the release of this frame; `onButton`: the pointer's ray
    // strikes the button.
    static Frame Track(const Input& in, bool onButton, bool& pressed, float& glow);
    // Caps `glow`, eases it over `deltaTime` and writes it to `material` (when there is one).
    static void EaseGlow(float& glow, float deltaTime, Material* material);
    // The page buttons' move: the main camera's x becomes `x` at once (logged without one).
    static void PanMainCamera(Component& button, float x);
};

}  // namespace sb
