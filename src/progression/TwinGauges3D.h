#pragma once
// A mission's progress as a 3D bar of scene objects: a frame whose length follows gaugeLength, a
// fill covering fillPercent of it, a marker at the fill's end and bubbles rising out of the
// filled part once the fill passes 20 percent. The missions list and the missions board write
// fillPercent; the bar is redrawn from gaugeLength and fillPercent every frame.
//
// Units are the engine's local and world units along the bar's x axis; times are game time.
// `tip` marks the far end of the fill (a child of fillBar in the content) and is only read.
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class TwinGauges3D : public Behaviour {
public:
    Handle<Transform> marker;  // carries a renderer
    Handle<Transform> frameBar;
    Handle<Transform> endCap;
    Handle<Transform> fillBar;
    Handle<Transform> tip;
    Handle<Transform> bubblePrefab;
    std::vector<Handle<Transform>> bubbles;  // alive now, oldest first
    float gaugeLength = 0.0f;                // 0..100
    float fillPercent = 0.0f;                // 0..100; a non-finite value reads 0
    float nextBubbleTime = 0.0f;             // seconds of game time

    // Per-frame message: clamps the two values, lays out the bar, makes and moves the bubbles.
    void GaugeUpdate();

    // The fill for value of target: value / target × 100; a target ≤ 0 gives 100 once the value
    // has reached it and 0 before; a non-finite quotient gives 0.
    static float FillFor(double value, double target);
    // The most bubbles at once for a length and fill: 1 + 0.3 × length × fill × 0.01.
    static float BubbleLimit(float length, float fill) {
        return 1.0f + 0.3f * length * fill * 0.01f;
    }

private:
    void MakeBubble();
    void MoveBubbles();
};

}  // namespace sb
