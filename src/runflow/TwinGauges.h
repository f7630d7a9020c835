#pragma once
// A widget of two horizontal percentage gauges drawn with screen textures: per gauge a bar whose
// width and a marker whose x follow a value 0..100, and bubbles (GaugeBubble) that rise inside
// the filled part while the value is above 10. The two values and the three extra switches are
// scene data; nothing else writes them, so the gauges show what the scene sets.
//
// Every screen texture of the widget sits at the widget's point with scale 0 on x and y, so its
// pixel inset is its rectangle in pixels from that point; with the widget's own scale 0 on x and
// y, the bubbles' local position moves nothing on screen. Units are screen pixels; times are game
// time in seconds.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/render/ScreenTexture.h"

namespace sb {

class TwinGauges : public Behaviour {
public:
    static constexpr int kLowerLane = 1;
    static constexpr int kUpperLane = 2;

    // Fields in declaration order.
    Handle<Transform> bubblePrefab;  // carries a ScreenTexture and a GaugeBubble
    Handle<ScreenTexture> upperBar;
    Handle<ScreenTexture> lowerBar;
    Handle<ScreenTexture> upperMarker;
    Handle<ScreenTexture> lowerMarker;
    Handle<Transform> lastBubble;  // the bubble made last
    Handle<ScreenTexture> extraTextureA;
    Handle<ScreenTexture> extraTextureB;
    Handle<ScreenTexture> extraTextureC;
    int lowerBubbleLimit = 0;  // bubbles further right than this x stay hidden
    int upperBubbleLimit = 0;
    float nextLowerBubbleTime = 0.0f;
    float nextUpperBubbleTime = 0.0f;
    int upperValue = 0;  // 0..100
    int lowerValue = 0;
    bool showExtraA = false;
    bool showExtraB = false;
    bool showExtraC = false;

    // Per-frame message.
    void TwinGaugesUpdate();

    // The layout of one gauge for a value (values outside 0..100 act as the nearer end).
    static int BubbleLimit(int value);
    static float BarWidth(int value);
    static float MarkerX(int value);

private:
    void LayOutGauge(int value, ScreenTexture* bar, ScreenTexture* marker);
    void MakeBubble(int lane);
};

}  // namespace sb
