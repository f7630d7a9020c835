/*
 * Polls a button's click flag and turns a click into a load of the missions scene. Separately, a
 * start routine swaps the button's ray camera after one frame and later logs which camera is in
 * use. The two paths share only the button handle, so a click is taken whether or not the swap has
 * happened.
 */
#include "frontend/SceneLinkButton.h"

#include "frontend/TouchButton3D.h"
#include "platform/core/GameObject.h"
#include "platform/core/HandleCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

void SceneLinkButton::BeginSceneLink() {
    StartCoroutine(AttachAltCameraRoutine());
}

Routine SceneLinkButton::AttachAltCameraRoutine() {
    Handle<SceneLinkButton> self(this);
    co_await NextFrame();
    // The component may be destroyed during a wait, so `self` is tested after each one before any
    // member is touched.
    if (!self) co_return;
    GameObject* alt = scene().Find(ids::AltCameraObject);
    Camera* camera = alt ? alt->GetComponent<Camera>() : nullptr;
    if (!camera) {
        log().Warning("{}: no camera on {}; the link keeps its button's ray camera",
                      gameObject().name, ids::AltCameraObject);
    } else if (TouchButton3D* button = touchButton.get()) {
        button->rayCamera = camera;
    }
    co_await WaitForSeconds(kLogDelay);
    if (!self) co_return;
    const TouchButton3D* button = touchButton.get();
    const Camera* used = button ? button->rayCamera.get() : nullptr;
    log().Info("{}: rays from {}", gameObject().name, used ? used->gameObject().name : "no camera");
}

void SceneLinkButton::SceneLinkUpdate() {
    TouchButton3D* button = touchButton.get();
    if (!button || !button->clicked) return;
    // Cleared before the load so the same click is not taken again next frame.
    button->clicked = false;
    PrefAccess(prefs()).SetInt(keys::MissionsPageRequest, 0);
    scene().LoadLevel(ids::MissionsScene);
}

SB_REGISTER_COMPONENT(SceneLinkButton) {
    t.Field("touchButton", &SceneLinkButton::touchButton);
    t.Start(&SceneLinkButton::BeginSceneLink);
    t.Update(&SceneLinkButton::SceneLinkUpdate);
}

}  // namespace sb
