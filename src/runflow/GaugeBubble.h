#pragma once
// One bubble of TwinGauges: a screen texture that the widget makes at a random x of its gauge.
// At its start it takes its lane's height (y 41 in the lower lane, 81 in the upper) and a size
// of 3 or 4 pixels, then rises toward y 60 or 100; it is shown only while its x is within the
// widget's bubble limit of its lane (the filled part of the gauge) and removed 5 s after its
// start. Pixels as TwinGauges; times are game time.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class TwinGauges;

class GaugeBubble : public Behaviour {
public:
    static constexpr float kLifeSeconds = 5.0f;
    static constexpr float kRiseRate = 0.6f;

    Handle<Transform> gaugeTransform;  // the widget's transform, set by the widget
    Handle<TwinGauges> gauges;         // found at start
    float size = 0.0f;                 // 3 or 4 pixels
    int lane = 0;                      // 1 lower gauge, 2 upper gauge
    int limit = 0;                     // the lane's bubble limit, copied every frame

    // Start message: starts GaugeBubbleRoutine.
    Routine StartGaugeBubble();
    Routine GaugeBubbleRoutine();
    // Per-frame message.
    void GaugeBubbleUpdate();
};

}  // namespace sb
