/*
 * Writes fixed poses into the HUD objects in a single pass at start and passes the layout class to
 * two other components. Each target is handled separately, so an unset handle or a missing
 * component leaves the rest of the layout in force. The three looked-up components give a warning
 * when absent, while the plain HUD objects are skipped silently.
 */
#include "runflow/HudLayout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Geometry.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ScreenTexture.h"
#include "run/StreakMeter.h"
#include "world/RunDirector.h"

namespace sb {

namespace {

// Sets position only; rotation and scale stay as the scene has them.
void Place(const Handle<Transform>& object, const Vector3& localPosition) {
    if (Transform* t = object.get()) t->setLocalPosition(localPosition);
}

}  // namespace

void HudLayout::ApplyHudLayout() {
    streakMeter = meterObject ? meterObject->gameObject().GetComponent<StreakMeter>() : nullptr;
    layoutClass = kLayoutClass;
    if (StreakMeter* meter = streakMeter.get()) {
        // Code that reads the meter's class before this start has run still sees the earlier
        // value.
        meter->layoutClass = kLayoutClass;
    } else {
        log().Warning("HUD layout: meterObject carries no StreakMeter");
    }
    RunDirector* director =
        directorObject ? directorObject->gameObject().GetComponent<RunDirector>() : nullptr;
    if (director) {
        director->deviceClass = kLayoutClass;
    } else {
        log().Warning("HUD layout: directorObject carries no RunDirector");
    }
    Place(hudObjectA, Vector3(-1.849f, 1.603f, 5.919f));
    Place(hudObjectB, Vector3(0.134f, 4.08f, 8.09f));
    Place(hudObjectC, Vector3(-2.485f, 2.242f, 8.1f));
    // This object is itself part of the HUD, so it is placed and scaled along with the others.
    transform().setLocalPosition(Vector3(-2.059f, 3.0f, 6.06f));
    transform().setLocalScale(Vector3(0.942f, 0.942f, 0.942f));
    if (Transform* d = hudObjectD.get()) {
        d->setLocalPosition(Vector3(0.051f, 4.53f, 6.34f));
        d->setLocalScale(Vector3(2.322f, 1.5f, 1.57f));
    }
    ScreenTexture* inset =
        insetObject ? insetObject->gameObject().GetComponent<ScreenTexture>() : nullptr;
    if (inset) {
        // Covers x 603 to 768 and y 27 to 131; the values are fixed pixels and do not scale with
        // the screen size.
        inset->setPixelInset(Rect{603.0f, 27.0f, 165.0f, 104.0f});
    } else {
        log().Warning("HUD layout: insetObject carries no ScreenTexture");
    }
}

SB_REGISTER_COMPONENT(HudLayout) {
    t.Field("hudObjectA", &HudLayout::hudObjectA);
    t.Field("hudObjectB", &HudLayout::hudObjectB);
    t.Field("hudObjectC", &HudLayout::hudObjectC);
    t.Field("insetObject", &HudLayout::insetObject);
    t.Field("hudObjectD", &HudLayout::hudObjectD);
    t.Field("directorObject", &HudLayout::directorObject);
    t.Field("meterObject", &HudLayout::meterObject);
    t.Field("streakMeter", &HudLayout::streakMeter);
    t.Field("layoutClass", &HudLayout::layoutClass);
    t.Start(&HudLayout::ApplyHudLayout);
}

}  // namespace sb
