/*
 * Drives one button of the missions pages from start to release. InitMissionsMenuButton takes the
 * material and the ray camera and writes the badge; from then on MissionsButtonUpdate casts the
 * pointer ray each frame, passes `pressed` and `glow` through ButtonPress and, on a release over
 * the button, lets RunAction choose a page pan or the scene load by buttonId. A missing renderer,
 * camera or badge text is logged as a warning and does not stop the start.
 */
#include "progression/MissionsMenuButton.h"

#include <string>

#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/HandleCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/WallClock.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "progression/MissionWindow.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

void MissionsMenuButton::InitMissionsMenuButton() {
    if (Renderer* renderer = gameObject().GetComponent<Renderer>()) {
        glowMaterial = renderer->material();
    } else {
        log().Warning("{}: MissionsMenuButton without a renderer; the glow is not shown",
                      gameObject().name);
    }
    GameObject* alt = scene().Find(ids::AltCameraObject);
    rayCamera = alt ? alt->GetComponent<Camera>() : nullptr;
    if (!rayCamera)
        log().Warning("{}: no camera on {}; presses are ignored", gameObject().name,
                      ids::AltCameraObject);

    const int count = OpenMissionCount();
    Transform* badge = transform().Find(ids::BadgeChild);
    // One test covers both a missing child and a child without 3D text.
    if (TextMesh* text = badge ? badge->gameObject().GetComponent<TextMesh>() : nullptr) {
        text->setText(std::to_string(count));
    } else {
        log().Warning("{}: no 3D text child {} for the badge", gameObject().name, ids::BadgeChild);
    }
}

bool MissionsMenuButton::IsDailyMissionOpen() {
    return MissionWindow::DailyOpen(PrefAccess(prefs()), clock().Now());
}

// With the daily mission waiting and weekly flags of 1, 0 and 2, the count is 0 + 0 + 1 + 1 = 2.
int MissionsMenuButton::OpenMissionCount() {
    const PrefAccess prefs(this->prefs());
    int count = IsDailyMissionOpen() ? 1 : 0;
    for (int slot = 1; slot <= keys::kWeeklySlots; ++slot)
        if (prefs.GetInt(keys::WeeklyMissionPaid, slot) != 1) ++count;
    return count;
}

bool MissionsMenuButton::RayHitsButton() {
    const Camera* camera = rayCamera.get();
    const Collider* hit = camera ? ButtonPress::PointerHit(*this, *camera) : nullptr;
    // Compares names, not objects, so a hit on another object of the same name counts as this
    // button. Buttons with different actions therefore need different names.
    return hit && hit->gameObject().name == gameObject().name;
}

void MissionsMenuButton::MissionsButtonUpdate() {
    // Without a ray camera nothing is ever on the button, so presses are ignored.
    const bool onButton = RayHitsButton();
    const ButtonPress::Frame frame = ButtonPress::Track(input(), onButton, pressed, glow);
    if (frame.pressed) {
        log().Info("{}: pressed (button {}) in {}", gameObject().name, buttonId,
                   scene().loadedLevelName());
    }
    if (frame.released) {
        log().Info("{}: released {} the button (button {})", gameObject().name,
                   onButton ? "on" : "off", buttonId);
        // The ray result of this same frame decides, so sliding off the button before letting go
        // cancels the action.
        if (onButton) RunAction();
    }
    // Runs every frame, pressed or not, so the glow can settle after the press has ended.
    ButtonPress::EaseGlow(glow, time().deltaTime(), glowMaterial.get());
}

void MissionsMenuButton::RunAction() {
    switch (buttonId) {
        case kPage1:
            PanToMissionsPage1();
            break;
        case kPage2:
            PanToMissionsPage2();
            break;
        case kPage3:
            PanToMissionsPage3();
            break;
        case kOpenMissions:
            OpenMissionsScene();
            break;
        // This includes the default buttonId of 0: such a button still takes presses and glows,
        // but a release does nothing.
        default:
            break;  // any other id: no action
    }
}

void MissionsMenuButton::PanToMissionsPage1() {
    // Pages count from 1 and kPageX from 0, so page 1 takes entry 0.
    ButtonPress::PanMainCamera(*this, kPageX[0]);
}

void MissionsMenuButton::PanToMissionsPage2() {
    ButtonPress::PanMainCamera(*this, kPageX[1]);
}

void MissionsMenuButton::PanToMissionsPage3() {
    ButtonPress::PanMainCamera(*this, kPageX[2]);
}

void MissionsMenuButton::OpenMissionsScene() {
    // Written before the load, because the board of that scene reads the request when it starts; a
    // leftover 1 would open it with the camera at x = 200.
    PrefAccess(prefs()).SetInt(keys::MissionsPageRequest, 0);
    scene().LoadLevel(ids::MissionsScene);
}

SB_REGISTER_COMPONENT(MissionsMenuButton) {
    using B = MissionsMenuButton;
    t.Field("glowMaterial", &B::glowMaterial);
    t.Field("rayCamera", &B::rayCamera);
    t.Field("buttonId", &B::buttonId);
    t.Field("glow", &B::glow);
    t.Field("pressed", &B::pressed);
    t.ExecutionOrder(B::kExecutionOrder);
    t.Start(&B::InitMissionsMenuButton);
    t.Update(&B::MissionsButtonUpdate);
    // Registered by name, the actions can also be invoked without a press, bypassing buttonId.
    t.Method("PanToMissionsPage1", &B::PanToMissionsPage1);
    t.Method("PanToMissionsPage2", &B::PanToMissionsPage2);
    t.Method("PanToMissionsPage3", &B::PanToMissionsPage3);
    t.Method("OpenMissionsScene", &B::OpenMissionsScene);
}

}  // namespace sb
