/*
 * Flies a small picture across the screen from one projected world point towards another, then
 * destroys its object. PopupRoutine does the set-up once: it picks the picture, projects both
 * points to pixels and places the picture near the start. It then sets phase to 1, which lets
 * PopupUpdate fade and move the picture until the lifetime is over. Both points are projected only
 * once, so later camera or object movement does not bend the flight.
 */
#include "run/WorldPointPopup.h"

#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenTexture.h"

namespace sb {

Routine WorldPointPopup::StartPopup() {
    return PopupRoutine();
}

Routine WorldPointPopup::PopupRoutine() {
    startTime = time().time();
    ScreenTexture* picture = gameObject().GetComponent<ScreenTexture>();
    // The draw is 1 to 10, and 6 to 10 select textureA, so the two pictures are equally likely.
    const bool pictureA = random().Range(1, 11) > 5;
    if (picture) picture->setTexture(pictureA ? textureA : textureB);

    if (input().screenWidth() > 500) {
        // Only the height of the end point varies, by -80 to 79 pixels, or -50 to 49 on narrow
        // screens; PopupUpdate adds it to the target's y.
        offset = Vector3(0.0f, static_cast<float>(random().Range(-80, 80)), 0.0f);
        baseSize = 45.0f;
    } else {
        offset = Vector3(0.0f, static_cast<float>(random().Range(-50, 50)), 0.0f);
        baseSize = 25.0f;
    }

    Transform* point = targetPoint.get();
    const Camera* target = targetCamera.get();
    if (point && target) {
        const Vector3 screen = target->WorldToScreenPoint(point->position());
        targetScreenPoint = Vector2(screen.x, screen.y);
    }

    Vector3 own = transform().position();
    own.z = kDrawLayer;
    transform().setPosition(own);

    startCamera = sourceCamera;
    const Camera* source = startCamera ? startCamera->gameObject().GetComponent<Camera>() : nullptr;
    if (source && startPoint) startScreenPoint = source->WorldToScreenPoint(startPoint->position());
    // Without a target the popup stays where it starts.
    if (!point || !target) targetScreenPoint = Vector2(startScreenPoint.x, startScreenPoint.y);
    if (!source || !startPoint || !point || !target) {
        log().Warning("{}: a camera or a point is missing; the popup does not fly",
                      gameObject().path());
    }

    if (picture) {
        // Scatters the start: for a start point at x 600 the picture begins between 552 and 621.
        const float x = startScreenPoint.x - 13.0f + static_cast<float>(random().Range(-35, 35));
        const float y = startScreenPoint.y + static_cast<float>(random().Range(-35, 35));
        picture->setPixelInset(Rect{x, y, size, size});
    }
    // Set last, so PopupUpdate does not move the picture before its start and target are known.
    phase = 1;
    co_await WaitForSeconds(kLifetime);
    Destroy(&gameObject());
}

void WorldPointPopup::PopupUpdate() {
    if (phase != 1) return;
    ScreenTexture* picture = gameObject().GetComponent<ScreenTexture>();
    // An object without a ScreenTexture shows nothing but still lives out kLifetime and is
    // destroyed.
    if (!picture) return;
    const float dt = time().deltaTime();

    Color colour = picture->color();
    // Fully opaque after 1 / 2.4, about 0.42 s.
    colour.a = Mathf::Lerp(0.0f, 1.0f, (time().time() - startTime) * 2.4f);
    picture->setColor(colour);

    Rect inset = picture->pixelInset();
    const float y = inset.y;
    inset.x = Mathf::Lerp(inset.x, targetScreenPoint.x, dt * 2.7f);
    // The upward drift grows with the height on screen; below the screen's edge it is none.
    inset.y = Mathf::Lerp(y, targetScreenPoint.y + offset.y, dt * 2.7f) +
              0.1f * Mathf::Sqrt(Mathf::Max(y, 0.0f));
    size = Mathf::Lerp(baseSize, baseSize + 6.0f, dt * 2.0f);
    inset.height = size;
    inset.width = size;
    picture->setPixelInset(inset);
}

SB_REGISTER_COMPONENT(WorldPointPopup) {
    using W = WorldPointPopup;
    t.Field("startCamera", &W::startCamera);
    t.Field("sourceCamera", &W::sourceCamera);
    t.Field("targetCamera", &W::targetCamera);
    t.Field("startPoint", &W::startPoint);
    t.Field("textureA", &W::textureA);
    t.Field("textureB", &W::textureB);
    t.Field("targetPoint", &W::targetPoint);
    t.Field("startScreenPoint", &W::startScreenPoint);
    t.Field("offset", &W::offset);
    t.Field("size", &W::size);
    t.Field("baseSize", &W::baseSize);
    t.Field("phase", &W::phase);
    t.Field("startTime", &W::startTime);
    t.Field("targetScreenPoint", &W::targetScreenPoint);
    t.Start(&W::StartPopup);
    t.Update(&W::PopupUpdate);
}

}  // namespace sb
