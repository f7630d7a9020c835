/*
 * Turns two integer values into the layout of two gauges and a stream of bubbles, once per frame.
 * The update first derives each lane's bubble limit, then sizes the bars and moves the markers,
 * and only then makes bubbles, so a new bubble meets limits that already match the current values.
 * Each lane has its own next-bubble time, while both share one template and `lastBubble`. The
 * extra textures are switched last and depend only on their own flags.
 */
#include "runflow/TwinGauges.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "runflow/GaugeBubble.h"

namespace sb {
namespace {

constexpr int kBubbleThreshold = 10;  // bubbles only above this value
// Where a bubble is made under the widget; the widget's zero scale keeps it on its point.
constexpr Vector3 kBubbleLocalPosition{129.7178f, -3.694595f, -0.8f};
// The x range is the same at every value, so a bubble can start to the right of its lane's limit;
// even a full gauge has limit 80, below 88.
constexpr float kBubbleMinX = -30.0f;
constexpr float kBubbleMaxX = 88.0f;

float Fraction(int value) {
    return static_cast<float>(value) * 0.01f;
}

void Enable(const Handle<ScreenTexture>& texture, bool on) {
    if (texture) texture->setEnabled(on);
}

}  // namespace

// Truncation is toward zero: value 11 gives -17.9 and so -17, value 50 gives 25.
int TwinGauges::BubbleLimit(int value) {
    return Mathf::TruncToInt(Mathf::Lerp(-30.0f, 80.0f, Fraction(value)));
}

float TwinGauges::BarWidth(int value) {
    return Mathf::Lerp(5.0f, 122.0f, Fraction(value));
}

float TwinGauges::MarkerX(int value) {
    return Mathf::Lerp(-35.0f, 69.0f, Fraction(value));
}

void TwinGauges::LayOutGauge(int value, ScreenTexture* bar, ScreenTexture* marker) {
    if (bar) {
        // The inset is read, changed in one member and written back, so the other members keep
        // what the scene gave them. Value 50 gives width 63.5 and marker x 17.
        Rect inset = bar->pixelInset();
        inset.width = BarWidth(value);
        bar->setPixelInset(inset);
    }
    if (marker) {
        Rect inset = marker->pixelInset();
        inset.x = MarkerX(value);
        marker->setPixelInset(inset);
    }
}

void TwinGauges::MakeBubble(int lane) {
    if (!bubblePrefab) return;
    GameObject& copy = scene().Instantiate(bubblePrefab->gameObject(), transform().position(),
                                           transform().rotation());
    auto* bubble = copy.GetComponent<GaugeBubble>();
    auto* texture = copy.GetComponent<ScreenTexture>();
    if (!bubble || !texture) {
        log().Warning("{}: the bubble template needs a ScreenTexture and a GaugeBubble",
                      gameObject().name);
        scene().Destroy(&copy);
        // With the handle empty, later calls return at the top, so neither the copy nor the
        // warning repeats each time a bubble is due.
        bubblePrefab = nullptr;  // said once
        return;
    }
    // The parent comes first because the local position set next is relative to it.
    copy.transform().SetParent(&transform());
    copy.transform().setLocalPosition(kBubbleLocalPosition);
    bubble->gaugeTransform = &transform();
    bubble->lane = lane;
    Rect inset = texture->pixelInset();
    inset.x = random().Range(kBubbleMinX, kBubbleMaxX);
    texture->setPixelInset(inset);
    // A template kept inactive in the scene gives an inactive copy.
    if (!copy.activeSelf()) copy.SetActive(true);
    lastBubble = &copy.transform();
}

void TwinGauges::TwinGaugesUpdate() {
    lowerBubbleLimit = BubbleLimit(lowerValue);
    upperBubbleLimit = BubbleLimit(upperValue);
    LayOutGauge(upperValue, upperBar.get(), upperMarker.get());
    LayOutGauge(lowerValue, lowerBar.get(), lowerMarker.get());

    const float now = time().time();
    // A value at or below the threshold leaves the time untouched, so a lane that rises above it
    // after a pause makes a bubble at once. Otherwise the gap is random, up to 1 s, with at most
    // one bubble per lane and frame.
    if (lowerValue > kBubbleThreshold && now > nextLowerBubbleTime) {
        nextLowerBubbleTime = now + random().Range(0.0f, 1.0f);
        MakeBubble(kLowerLane);
    }
    if (upperValue > kBubbleThreshold && now > nextUpperBubbleTime) {
        nextUpperBubbleTime = now + random().Range(0.0f, 1.0f);
        MakeBubble(kUpperLane);
    }

    Enable(extraTextureA, showExtraA);
    Enable(extraTextureB, showExtraB);
    Enable(extraTextureC, showExtraC);
}

SB_REGISTER_COMPONENT(TwinGauges) {
    using G = TwinGauges;
    t.Field("bubblePrefab", &G::bubblePrefab);
    t.Field("upperBar", &G::upperBar);
    t.Field("lowerBar", &G::lowerBar);
    t.Field("upperMarker", &G::upperMarker);
    t.Field("lowerMarker", &G::lowerMarker);
    t.Field("lastBubble", &G::lastBubble);
    t.Field("extraTextureA", &G::extraTextureA);
    t.Field("extraTextureB", &G::extraTextureB);
    t.Field("extraTextureC", &G::extraTextureC);
    t.Field("lowerBubbleLimit", &G::lowerBubbleLimit);
    t.Field("upperBubbleLimit", &G::upperBubbleLimit);
    t.Field("nextLowerBubbleTime", &G::nextLowerBubbleTime);
    t.Field("nextUpperBubbleTime", &G::nextUpperBubbleTime);
    t.Field("upperValue", &G::upperValue);
    t.Field("lowerValue", &G::lowerValue);
    t.Field("showExtraA", &G::showExtraA);
    t.Field("showExtraB", &G::showExtraB);
    t.Field("showExtraC", &G::showExtraC);
    t.Update(&G::TwinGaugesUpdate);
}

}  // namespace sb
