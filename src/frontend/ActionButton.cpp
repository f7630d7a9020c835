/*
 * Swaps a button's texture between two looks and eases its local z between a resting and a pressed
 * depth. The current look is not stored: ShowsIdle reads it back from the renderer's material, and
 * FlipLook decides from that answer. The start message has to run before the first update, since
 * it records the depth and finds the controller that the per-frame step depends on.
 */
#include "frontend/ActionButton.h"

#include "frontend/SceneController.h"
#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

void ActionButton::Show(const std::shared_ptr<Texture>& texture) {
    if (!texture) return;
    if (Renderer* renderer = gameObject().GetComponent<Renderer>())
        renderer->material()->SetTexture(ids::TexturePropertyB, texture);
}

void ActionButton::ShowIdle() {
    Show(idleTexture);
}

void ActionButton::ShowPressed() {
    Show(pressedTexture);
}

// Compares texture pointers, not images. Without a renderer or a drawn material the answer is
// false, so FlipLook then takes the idle branch.
bool ActionButton::ShowsIdle() const {
    const Renderer* renderer = gameObject().GetComponent<Renderer>();
    const Material* drawn = renderer ? renderer->drawMaterial(0) : nullptr;
    return drawn && drawn->GetTexture(ids::TexturePropertyB) == idleTexture;
}

void ActionButton::FlipLook() {
    if (ShowsIdle()) {
        ShowPressed();
    } else {
        ShowIdle();
    }
}

void ActionButton::InitActionButton() {
    restDepth = transform().localPosition().z;
    if (pressAnimated) {
        GameObject* object = scene().Find(ids::SceneControllerObject);
        sceneController = object ? object->GetComponent<SceneController>() : nullptr;
    }
    PrefAccess stored(prefs());
    if (showsSoundSetting) {
        if (stored.GetInt(keys::SoundEnabled) == 1) {
            ShowIdle();
        } else {
            ShowPressed();
        }
    }
    // Runs after the sound check, so with both flags set the music setting decides the look. Any
    // stored value other than 1 counts as off.
    if (showsMusicSetting) {
        if (stored.GetInt(keys::MusicEnabled) == 1) {
            ShowIdle();
        } else {
            ShowPressed();
        }
    }
}

void ActionButton::ActionButtonUpdate() {
    if (!pressAnimated) return;
    const SceneController* controller = sceneController.get();
    // Without a controller the button counts as released and eases back to restDepth.
    const bool pressed = controller && controller->pressedButton.get() == &transform();
    const float target = pressed ? restDepth - SceneController::kPressDepth : restDepth;
    Vector3 local = transform().localPosition();
    // Starts from the current z, so each frame covers a share of the remaining gap: 3 * 1/60 = 5%
    // at 60 frames per second, slowing near the target.
    local.z = Mathf::Lerp(local.z, target, 3.0f * time().deltaTime());
    transform().setLocalPosition(local);
}

SB_REGISTER_COMPONENT(ActionButton) {
    using A = ActionButton;
    t.Field("idleTexture", &A::idleTexture);
    t.Field("pressedTexture", &A::pressedTexture);
    t.Field("sceneController", &A::sceneController);
    t.Field("actionId", &A::actionId);
    t.Field("restDepth", &A::restDepth);
    t.Field("pressAnimated", &A::pressAnimated);
    t.Field("showsSoundSetting", &A::showsSoundSetting);
    t.Field("showsMusicSetting", &A::showsMusicSetting);
    t.Start(&A::InitActionButton);
    t.Update(&A::ActionButtonUpdate);
}

}  // namespace sb
