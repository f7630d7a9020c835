/*
 * Gives the 3D buttons their pointer test, press tracking, glow and camera move without keeping
 * any state. A button passes the result of PointerHit, judged against its own collider, to Track
 * as `onButton`, then hands the same glow to EaseGlow. Its `pressed` flag has to persist between
 * frames, since Track reads it to recognise a hold or release.
 */
#include "progression/ButtonPress.h"

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Geometry.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "shared/Identifiers.h"

namespace sb {

const Collider* ButtonPress::PointerHit(Component& button, const Camera& camera) {
    const Vector2 pointer = button.input().mousePosition();
    const Ray ray = camera.ScreenPointToRay(Vector3(pointer.x, pointer.y, 0.0f));
    RaycastHit hit;
    if (!button.physics().Raycast(ray.origin, ray.direction, kRayReach, hit)) return nullptr;
    return hit.collider;
}

ButtonPress::Frame ButtonPress::Track(const Input& in, bool onButton, bool& pressed, float& glow) {
    Frame frame;
    if (in.GetButtonDown(ids::PressButtonName) && onButton) {
        pressed = true;
        frame.pressed = true;
    }
    // Needs a press that began on the button; dragging onto it with the pointer already down adds
    // nothing.
    if (pressed && in.GetButton(ids::PressButtonName) && onButton) glow += kGlowStep;
    // Tested after the press, so a press and release within one frame report both. `onButton` is
    // left out, or a release elsewhere would leave the button pressed.
    if (pressed && in.GetButtonUp(ids::PressButtonName)) {
        pressed = false;
        frame.released = true;
    }
    return frame;
}

void ButtonPress::EaseGlow(float& glow, float deltaTime, Material* material) {
    // Capping first bounds what the ease starts from: a held glow of 0.58 grows to 0.655, is cut
    // to 0.6, and at a deltaTime of 0.02 eases by 0.08 to 0.552.
    glow = Mathf::Min(glow, kGlowMax);
    glow = Mathf::Lerp(glow, 0.0f, kGlowEaseRate * deltaTime);
    if (material) material->SetFloat(ids::FloatPropertyC, glow);
}

void ButtonPress::PanMainCamera(Component& button, float x) {
    Camera* camera = Camera::Main(button.scene());
    if (!camera) {
        button.log().Warning("{}: no main camera to move", button.gameObject().name);
        return;
    }
    Transform& t = camera->transform();
    Vector3 position = t.position();
    position.x = x;
    t.setPosition(position);
}

}  // namespace sb
