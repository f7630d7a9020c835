#pragma once
// The visibility of a coin-pack model on the shop's turntable: one `level` (0 hidden .. 1 full,
// faded by the shop) scales two parts from nothing to their size at start and is written as the
// material value FloatPropertyE of up to eleven renderers. Every part is optional scene data.
#include <array>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class PulseHighlight : public Behaviour {
public:
    Handle<Transform> renderer0;
    Handle<Transform> renderer1;
    Handle<Transform> renderer2;
    Handle<Transform> renderer3;
    Handle<Transform> renderer4;
    Handle<Transform> renderer5;
    Handle<Transform> renderer6;
    Handle<Transform> renderer7;
    Handle<Transform> renderer8;
    Handle<Transform> renderer9;
    Handle<Transform> renderer10;
    Handle<Transform> scaleTargetA;
    Handle<Transform> scaleTargetB;
    float baseScaleA = 0.0f;  // the x of each target's local scale at start
    float baseScaleB = 0.0f;
    float scaleA = 0.0f;  // the current scale of each target
    float scaleB = 0.0f;
    float level = 0.0f;  // scene data at start

    // Per-frame message.
    void PulseHighlightUpdate();
    // Start message.
    void InitPulseHighlight();

    // renderer0 .. renderer10 in order.
    std::array<const Handle<Transform>*, 11> Renderers() const;

private:
    static float ScaleTarget(Transform* target, float baseScale, float level);
};

}  // namespace sb
