#pragma once
// Places the run's HUD objects once, at the start of the run, and tells the streak meter and the
// run director the layout class in force. The game has one HUD layout, class 2, used on every
// device. Positions and scales are local to each object's parent (the HUD rides on the run
// camera); the inset is in screen pixels.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class StreakMeter;

class HudLayout : public Behaviour {
public:
    // Scene data, in declaration order.
    Handle<Transform> hudObjectA;
    Handle<Transform> hudObjectB;
    Handle<Transform> hudObjectC;
    Handle<Transform> insetObject;  // carries a ScreenTexture
    Handle<Transform> hudObjectD;
    Handle<Transform> directorObject;  // carries the RunDirector
    Handle<Transform> meterObject;     // carries the StreakMeter
    Handle<StreakMeter> streakMeter;   // looked up at start
    int layoutClass = 0;

    static constexpr int kLayoutClass = 2;

    // Start message.
    void ApplyHudLayout();
};

}  // namespace sb
