/*
 * Sizes an overlay, requests a background level load, then fades the overlay and steps a small
 * text state machine every frame. The fade triggers the texts: textStep is set to kCycleStart when
 * the alpha crosses kCycleAlpha, and fadeDone keeps that from restarting the cycle. Subclasses
 * name the level to load and may add work around the sizing.
 */
#include "frontend/LoadingScreen.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenText.h"
#include "platform/render/ScreenTexture.h"
#include "platform/render/TextMesh.h"
#include "shared/Identifiers.h"

namespace sb {

// For a 640 x 960 screen the centre is (320, 480), so the side is 320 and the inset starts at
// (160, 320).
Rect LoadingScreen::OverlayInset(Vector3 centre) {
    const float side = centre.x;  // half the screen width
    return Rect{centre.x - side / 2.0f, centre.y - side / 2.0f, side, side};
}

ScreenTexture* LoadingScreen::Overlay() const {
    return overlayObject ? overlayObject->gameObject().GetComponent<ScreenTexture>() : nullptr;
}

// A missing camera only skips the sizing: both hooks and the load still run, so a BeforeOverlay
// override must accept null.
void LoadingScreen::BeginSceneLoad() {
    Camera* camera = gameObject().GetComponent<Camera>();
    BeforeOverlay(camera);
    if (!camera) {
        log().Error("{}: a loading screen needs a Camera on its own object", gameObject().name);
    } else {
        const Vector3 centre = camera->ViewportToScreenPoint(Vector3(0.5f, 0.5f, 1.0f));
        if (ScreenTexture* overlay = Overlay()) overlay->setPixelInset(OverlayInset(centre));
    }
    AfterOverlay();
    // Unused assets: the content cache keeps only named resources, so there is nothing to free.
    scene().LoadLevelAsync(TargetLevel());
}

void LoadingScreen::LoadingScreenUpdate() {
    if (ScreenTexture* overlay = Overlay()) {
        // Closes a share of the remaining gap each frame. From alpha 0 the gap must shrink from
        // 0.5 to 0.1 to pass kCycleAlpha, about 1.6 s.
        overlayAlpha = Mathf::Lerp(overlayAlpha, kTargetAlpha, time().smoothDeltaTime());
        Color color = overlay->color();
        color.a = overlayAlpha;
        overlay->setColor(color);
        if (!fadeDone && overlayAlpha > kCycleAlpha) {
            fadeDone = true;
            textStep = kCycleStart;
        }
    }
    const float now = time().time();
    // Comes after the fade, so the first text appears in the same frame as the crossing.
    if (textStep == kCycleStart) {
        nextTextTime = now + kTextSeconds;
        ShowText(ids::LoadingTexts[0]);
        textStep = 2;
    } else if (textStep >= 2 && textStep <= kLastStep && now > nextTextTime) {
        // Counted from now, not from the missed deadline, so a slow frame delays later texts
        // instead of skipping any.
        nextTextTime = now + kTextSeconds;
        // Step n shows text n (1-based) and moves on to n + 1; step 5 starts over at text 1.
        const int shown = textStep == kLastStep ? 0 : textStep - 1;
        ShowText(ids::LoadingTexts[static_cast<size_t>(shown)]);
        textStep = textStep == kLastStep ? 2 : textStep + 1;
    }
}

void LoadingScreen::ShowText(std::string_view text) {
    if (!textObject) return;
    GameObject& object = textObject->gameObject();
    // The two lookups are independent: an object carrying both components gets the text in both.
    if (auto* mesh = object.GetComponent<TextMesh>()) mesh->setText(std::string(text));
    if (auto* screenText = object.GetComponent<ScreenText>())
        screenText->setText(std::string(text));
}

SB_REGISTER_COMPONENT(LoadingScreen) {
    using L = LoadingScreen;
    t.Field("overlayObject", &L::overlayObject);
    t.Field("textObject", &L::textObject);
    t.Field("overlayAlpha", &L::overlayAlpha);
    t.Field("fadeDone", &L::fadeDone);
    t.Field("textStep", &L::textStep);
    t.Field("nextTextTime", &L::nextTextTime);
    t.Start(&L::BeginSceneLoad);
    t.Update(&L::LoadingScreenUpdate);
}

}  // namespace sb
