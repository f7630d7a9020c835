/*
 * Runs the wait for an answer after a crash. ShowPrompt turns on the visuals and the collider and
 * stores the start time; PromptUpdate then polls until the player accepts or the wait times out.
 * Both outcomes clear the active flag, switch the collider off and start a routine of the player
 * run on this component. The flag gates the whole update, so polling stops with the first answer.
 */
#include "run/SecondChancePrompt.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RaycastHit.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "run/PlayerRunController.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

// A missing object leaves its handle as it was. Without a camera touches are ignored but the
// accept button still works; without a player run an answer logs an error and starts no routine.
void SecondChancePrompt::InitSecondChancePrompt() {
    if (GameObject* cameraObject = scene().Find(ids::MainCameraObject)) {
        touchCamera = cameraObject->GetComponent<Camera>();
    }
    if (GameObject* playerObject = scene().Find(ids::PlayerObject)) {
        player = playerObject->GetComponent<PlayerRunController>();
    }
}

void SecondChancePrompt::SetShown(bool shown) {
    if (Renderer* renderer = pulseRenderer.get()) renderer->setEnabled(shown);
    if (Renderer* renderer = barRenderer.get()) renderer->setEnabled(shown);
    if (TextMesh* text = countText.get()) {
        if (auto* renderer = text->gameObject().GetComponent<Renderer>()) {
            renderer->setEnabled(shown);
        }
    }
}

void SecondChancePrompt::SetColliderEnabled(bool enabled) {
    if (auto* collider = gameObject().GetComponent<Collider>()) collider->setEnabled(enabled);
}

void SecondChancePrompt::ShowPrompt() {
    SetShown(true);
    active = true;
    // The count before spending.
    const int count = PrefAccess(prefs()).GetInt(keys::SecondChanceCount);
    if (TextMesh* text = countText.get())
        text->setText(std::string(ids::CountPrefix) + std::to_string(count));
    shownTime = time().time();
    SetColliderEnabled(true);
}

void SecondChancePrompt::AcceptPrompt() {
    PrefAccess store(prefs());
    // The count is read from the store again, not from the text: a stored 3 becomes 2 while the
    // text keeps the 3 written by ShowPrompt.
    store.SetInt(keys::SecondChanceCount, store.GetInt(keys::SecondChanceCount) - 1);
    SetShown(false);
    // With this cleared the next PromptUpdate returns at once, so a button still held down cannot
    // spend another second chance.
    active = false;
    if (PlayerRunController* run = player.get()) {
        StartCoroutine(run->StartRespawn());
    } else {
        log().Error("{}: no PlayerRunController on {}; the respawn cannot start",
                    gameObject().path(), ids::PlayerObject);
    }
    SetColliderEnabled(false);
}

void SecondChancePrompt::DeclinePrompt() {
    active = false;
    if (PlayerRunController* run = player.get()) {
        StartCoroutine(run->StartEndRun());
    } else {
        log().Error("{}: no PlayerRunController on {}; the run cannot end", gameObject().path(),
                    ids::PlayerObject);
    }
    SetColliderEnabled(false);
}

bool SecondChancePrompt::TouchedPrompt() {
    Input& in = input();
    if (in.touchCount() != 1) return false;
    const Touch touch = in.GetTouch(0);
    // Only the frame in which the finger lands counts, so a finger already resting on the screen
    // when the prompt appears does not accept it.
    if (touch.phase != TouchPhase::Began) return false;
    Camera* camera = touchCamera.get();
    if (!camera) return false;
    const Ray ray = camera->ScreenPointToRay(Vector3(touch.position.x, touch.position.y, 0.0f));
    RaycastHit hit;
    if (!physics().Raycast(ray.origin, ray.direction, kTouchReach, hit,
                           static_cast<uint32_t>(touchLayers))) {
        return false;
    }
    return hit.collider && hit.collider->gameObject().name == ids::SecondChanceObject;
}

void SecondChancePrompt::PromptUpdate() {
    if (!active) return;
    if (input().GetButton(ids::AcceptButtonName)) {
        AcceptPrompt();
        return;
    }
    const Time& clock = time();
    const float dt = clock.deltaTime();
    // Each ease aims past its turning point (1.3 for 0.99, -0.3 for 0.01), because an ease slows
    // near its target and would hardly reach it. At 60 frames per second the rise takes about 0.7
    // s and the fall about 0.5 s.
    if (pulseUp) {
        pulse = Mathf::Lerp(pulse, 1.3f, dt * 2.0f);
        if (pulse > 0.99f) pulseUp = false;
    }
    // A second test instead of an else: the frame that reaches the top also takes the first step
    // down.
    if (!pulseUp) {
        pulse = Mathf::Lerp(pulse, -0.3f, dt * 3.0f);
        if (pulse < 0.01f) pulseUp = true;
    }
    if (Renderer* renderer = pulseRenderer.get()) {
        renderer->material()->SetFloat(ids::FloatPropertyE, pulse);
    }
    const float waited = clock.time() - shownTime;
    if (Renderer* renderer = barRenderer.get()) {
        // The offset grows by 1.3 per second from -7: after 2 s it is -4.4, and at the 5 s limit
        // -0.5.
        renderer->material()->SetTextureOffset(ids::FloatPropertyB,
                                               Vector2(0.0f, -7.0f + waited * 1.3f));
    }
    // Tested before the touch, so a touch that lands in the frame passing the limit is too late;
    // the accept button, tested earlier, still wins in that frame.
    if (waited > kWaitSeconds) {
        DeclinePrompt();
        return;
    }
    if (TouchedPrompt()) AcceptPrompt();
}

SB_REGISTER_COMPONENT(SecondChancePrompt) {
    t.Field("touchCamera", &SecondChancePrompt::touchCamera);
    t.Field("player", &SecondChancePrompt::player);
    t.Field("pulseRenderer", &SecondChancePrompt::pulseRenderer);
    t.Field("barRenderer", &SecondChancePrompt::barRenderer);
    t.Field("countText", &SecondChancePrompt::countText);
    t.Field("pulse", &SecondChancePrompt::pulse);
    t.Field("pulseUp", &SecondChancePrompt::pulseUp);
    t.Field("touchLayers", &SecondChancePrompt::touchLayers);
    t.Field("shownTime", &SecondChancePrompt::shownTime);
    t.Field("active", &SecondChancePrompt::active);
    t.Start(&SecondChancePrompt::InitSecondChancePrompt);
    t.Update(&SecondChancePrompt::PromptUpdate);
    t.Method(std::string(ids::ShowPromptMethod), &SecondChancePrompt::ShowPrompt);
}

}  // namespace sb
