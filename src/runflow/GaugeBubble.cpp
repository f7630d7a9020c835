/*
 * Runs one bubble with a routine for its set-up and removal and a per-frame update for its rise
 * and visibility. The routine finds the gauges and places the texture, then waits out the lifetime
 * and destroys the object, even when the gauges, lane or texture were unusable. The update moves
 * only y; x stays as found and is compared with the lane's limit, so a bubble can hide and
 * reappear as that limit changes.
 */
#include "runflow/GaugeBubble.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ScreenTexture.h"
#include "runflow/TwinGauges.h"

namespace sb {
namespace {

struct LaneHeights {
    float start, rest;
};

// The lane's start and resting y; a lane other than 1 or 2 has none.
bool HeightsOf(int lane, LaneHeights& out) {
    if (lane == TwinGauges::kLowerLane)
        out = {41.0f, 60.0f};
    else if (lane == TwinGauges::kUpperLane)
        out = {81.0f, 100.0f};
    else
        return false;
    return true;
}

}  // namespace

Routine GaugeBubble::StartGaugeBubble() {
    return GaugeBubbleRoutine();
}

Routine GaugeBubble::GaugeBubbleRoutine() {
    gauges = gaugeTransform ? gaugeTransform->gameObject().GetComponent<TwinGauges>() : nullptr;
    if (!gauges)
        log().Warning("{}: no TwinGauges on its gauge transform; the bubble stays hidden",
                      gameObject().name);
    LaneHeights heights{};
    if (!HeightsOf(lane, heights))
        log().Warning("{}: lane {} is neither 1 nor 2; the bubble does not rise", gameObject().name,
                      lane);
    // The integer range leaves out its upper end, so this gives 3 or 4, used for both width and
    // height.
    size = static_cast<float>(random().Range(3, 5));
    if (auto* texture = gameObject().GetComponent<ScreenTexture>()) {
        Rect inset = texture->pixelInset();
        if (HeightsOf(lane, heights)) inset.y = heights.start;
        inset.width = size;
        inset.height = size;
        texture->setPixelInset(inset);
    }
    co_await WaitForSeconds(kLifeSeconds);
    scene().Destroy(&gameObject());
}

void GaugeBubble::GaugeBubbleUpdate() {
    auto* texture = gameObject().GetComponent<ScreenTexture>();
    if (!texture) return;
    LaneHeights heights{};
    // Without gauges there is no limit to compare with, so the bubble is hidden.
    if (!gauges || !HeightsOf(lane, heights)) {
        texture->setEnabled(false);
        return;
    }
    limit = lane == TwinGauges::kLowerLane ? gauges->lowerBubbleLimit : gauges->upperBubbleLimit;
    Rect inset = texture->pixelInset();
    // Covers a share of the remaining way, so the rise slows near the top: from 41 toward 60 a
    // 0.02 s frame adds 19 * 0.012 = 0.228 pixels.
    inset.y = Mathf::Lerp(inset.y, heights.rest, kRiseRate * time().deltaTime());
    texture->setPixelInset(inset);
    texture->setEnabled(inset.x <= static_cast<float>(limit));
}

SB_REGISTER_COMPONENT(GaugeBubble) {
    using B = GaugeBubble;
    t.Field("gaugeTransform", &B::gaugeTransform);
    t.Field("gauges", &B::gauges);
    t.Field("size", &B::size);
    t.Field("lane", &B::lane);
    t.Field("limit", &B::limit);
    t.Start(&B::StartGaugeBubble);
    t.Update(&B::GaugeBubbleUpdate);
}

}  // namespace sb
