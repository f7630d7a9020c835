/*
 * Prepares the menu scene once and then moves the menu camera's object with the device every
 * frame. MainMenuSetup starts a routine that does the layout and sound steps at once, waits, and
 * then does the prompt and ad steps. Each step looks up its objects by name and logs a warning or
 * skips a part when one is missing, so a reduced scene still starts. The tilt update runs
 * independently of the routine from the first frame on.
 */
#include "frontend/MainMenuLayout.h"

#include "frontend/SceneController.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/HandleCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/ScreenTexture.h"
#include "platform/services/BannerAds.h"
#include "platform/services/InterstitialAds.h"
#include "platform/services/Services.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"
#include "world/SoundBoard.h"

namespace sb {
namespace {

// A missing object and a missing component both give null, so callers need a single test.
template <class T>
T* Named(Scene& scene, std::string_view name) {
    GameObject* object = scene.Find(name);
    return object ? object->GetComponent<T>() : nullptr;
}

// Switches a renderer (and the collider, when `withCollider`) of `part` on; a missing part or
// component is left out.
void ShowPart(Transform* part, bool withCollider) {
    if (!part) return;
    if (Renderer* renderer = part->gameObject().GetComponent<Renderer>())
        renderer->setEnabled(true);
    if (!withCollider) return;
    if (Collider* collider = part->gameObject().GetComponent<Collider>())
        collider->setEnabled(true);
}

}  // namespace

void MainMenuLayout::MainMenuSetup() {
    StartCoroutine(MainMenuSetupRoutine());
}

Routine MainMenuLayout::MainMenuSetupRoutine() {
    Handle<MainMenuLayout> self(this);
    PlaceAnchors();
    SizeSpotFader();
    SwitchOnBySettings();
    co_await WaitForSeconds(kPromptDelay);
    // The component can be gone after the wait; the handle is tested before any member is used
    // again.
    if (!self) co_return;
    CountVisitForPrompt();
    RequestAds();
}

void MainMenuLayout::PlaceAnchors() {
    Camera* camera = menuCamera.get();
    if (!camera) {
        log().Warning("{}: no menuCamera; the corner anchors stay where the scene put them",
                      gameObject().name);
        return;
    }
    // The same placement on every device: the corners of the camera's view at a fixed depth.
    const auto place = [&](Handle<Transform>& anchor, float x, float y) {
        // An anchor that is not set is skipped. The world point is written as a local position,
        // which agrees with the view corner as long as the anchor's parent adds no offset, turn or
        // scale.
        if (anchor)
            anchor->setLocalPosition(camera->ViewportToWorldPoint(Vector3(x, y, kAnchorDepth)));
    };
    place(topRightAnchor, 1.0f, 1.0f);
    place(bottomRightAnchor, 1.0f, 0.0f);
    place(bottomLeftAnchor, 0.0f, 0.0f);
}

void MainMenuLayout::SizeSpotFader() {
    Camera* own = GetComponent<Camera>();
    ScreenTexture* spot = Named<ScreenTexture>(scene(), ids::SpotFaderObject);
    if (!own || !spot) {
        log().Warning("{}: no own camera or no ScreenTexture on {}; the spot fader keeps its size",
                      gameObject().name, ids::SpotFaderObject);
        return;
    }
    // A square of half the screen's width (pixels), centred on the screen.
    const Vector3 centre = own->ViewportToScreenPoint(Vector3(0.5f, 0.5f, 1.0f));
    // The centre's x is already half the width, so it serves as the side. For a view of 800 by 480
    // pixels the centre is (400, 240), and the square starts at (200, 40) with side 400.
    const float side = centre.x;
    spot->setPixelInset(Rect{centre.x - side / 2.0f, centre.y - side / 2.0f, side, side});
}

void MainMenuLayout::SwitchOnBySettings() {
    PrefAccess prefs(this->prefs());
    if (prefs.GetInt(keys::MusicEnabled) == 1) {
        if (AudioSource* music = Named<AudioSource>(scene(), ids::MusicObject)) {
            music->setEnabled(true);
            music->Play();
        } else {
            log().Warning("{}: no AudioSource on {}; no music", gameObject().name,
                          ids::MusicObject);
        }
    }
    if (prefs.GetInt(keys::SoundEnabled) == 1) {
        GameObject* boardObject = scene().Find(ids::SecondSoundBoardObject);
        AudioSource* source = boardObject ? boardObject->GetComponent<AudioSource>() : nullptr;
        SoundBoard* board = boardObject ? boardObject->GetComponent<SoundBoard>() : nullptr;
        // Each part is switched on by itself, so one that exists is set even when the other is
        // missing.
        if (source) source->setEnabled(true);
        if (board) board->soundOn = true;
        if (!source || !board) {
            log().Warning("{}: {} lacks its AudioSource or SoundBoard; menu sounds stay off",
                          gameObject().name, ids::SecondSoundBoardObject);
        }
    }
}

void MainMenuLayout::CountVisitForPrompt() {
    PrefAccess prefs(this->prefs());
    if (prefs.GetInt(keys::LaunchCount) <= 1 || prefs.GetInt(keys::LinkPromptAccepted) != 0) return;
    // The count saturates instead of wrapping; it reaches the file with the game's next save.
    const int32_t visits = prefs.GetInt(keys::LinkPromptMenuVisits);
    // The value read before the addition decides: reads of 0 to 4 just count, and the sixth visit
    // reads 5 and opens the prompt.
    prefs.Add(keys::LinkPromptMenuVisits, 1);
    if (visits <= kPromptAfterVisits) return;
    ShowLinkPrompt();
}

void MainMenuLayout::ShowLinkPrompt() {
    if (SceneController* controller = Named<SceneController>(scene(), ids::SceneControllerObject)) {
        // SceneController::CloseLinkPanel releases this lock when the player dismisses or accepts
        // the prompt.
        controller->actionsLocked = true;
    } else {
        log().Warning("{}: no SceneController on {}; the prompt opens without a lock",
                      gameObject().name, ids::SceneControllerObject);
    }
    GameObject* panel = scene().Find(ids::LinkPromptObject);
    if (!panel) {
        log().Warning("{}: no {}; no link prompt", gameObject().name, ids::LinkPromptObject);
        return;
    }
    Transform& t = panel->transform();
    ShowPart(&t, false);
    // The two buttons also get their colliders, because the scene controller finds a pressed
    // button by ray cast; the panel and the other parts are just drawn.
    ShowPart(t.Find(ids::LinkPromptButtonA), true);
    ShowPart(t.Find(ids::LinkPromptButtonB), true);
    ShowPart(t.Find(ids::LinkPromptPartC), false);
    ShowPart(t.Find(ids::LinkPromptPartD), false);
}

void MainMenuLayout::RequestAds() {
    InterstitialAds& ads = services().interstitialAds();
    log().Info("Interstitial cached: {}", ads.HasCachedInterstitial() ? "yes" : "no");
    // Requested whatever the answer; without a cached ad the service shows nothing.
    ads.ShowInterstitial();
    services().bannerAds().DestroyBanner();
}

void MainMenuLayout::MenuTiltUpdate() {
    const Vector3 a = input().acceleration();
    // Limits the reach of the drift: a reading of 0.5 counts as 0.3, so the target x is at most 4
    // x 0.3 = 1.2 and the target y at most 8 x 0.3 = 2.4.
    const float ax = Mathf::Clamp(a.x, -kTiltLimit, kTiltLimit);
    const float ay = Mathf::Clamp(a.y, -kTiltLimit, kTiltLimit);
    const float dt = time().deltaTime();

    Transform& t = transform();
    Vector3 position = t.localPosition();
    // The frame time is used as the fraction of the remaining way: at 0.02 s a gap of 1 unit
    // shrinks by 0.02, which gives an ease instead of a jump.
    position.x = Mathf::Lerp(position.x, kDriftX * ax, dt);
    position.y = Mathf::Lerp(position.y, kDriftY * ay, dt);
    t.setLocalPosition(position);
    // Done after the move, so the view direction fits this frame's position.
    if (lookAtTarget) t.LookAt(*lookAtTarget);

    if (Transform* tilt = tiltObject.get()) {
        Vector3 euler = tilt->localEulerAngles();
        // The yaw target stays between 177 and 183 degrees, far from the wrap at 360, so a plain
        // Lerp will do. The pitch rests at 0, where a small negative angle can read back as 359,
        // so it needs LerpAngle to take the short way.
        euler.y = Mathf::Lerp(euler.y, kRestYaw + kTurnY * ax, dt);
        euler.x = Mathf::LerpAngle(euler.x, kTurnX * ay, dt);
        tilt->setLocalEulerAngles(euler);
    }
}

SB_REGISTER_COMPONENT(MainMenuLayout) {
    using B = MainMenuLayout;
    t.Field("lookAtTarget", &B::lookAtTarget);
    t.Field("tiltObject", &B::tiltObject);
    t.Field("menuCamera", &B::menuCamera);
    t.Field("topRightAnchor", &B::topRightAnchor);
    t.Field("bottomRightAnchor", &B::bottomRightAnchor);
    t.Field("bottomLeftAnchor", &B::bottomLeftAnchor);
    t.Start(&B::MainMenuSetup);
    t.Update(&B::MenuTiltUpdate);
    t.Method("ShowLinkPrompt", &B::ShowLinkPrompt);
}

}  // namespace sb
