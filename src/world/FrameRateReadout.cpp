/*
 * Start arms a countdown, and each update adds one frame's rate to a running sum until it runs
 * out. The mean is then written, and sum, count and countdown are reset together so that no frame
 * counts in two readouts.
 */
#include "world/FrameRateReadout.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TextFormat.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ScreenText.h"
#include "shared/Identifiers.h"

namespace sb {

void FrameRateReadout::InitFrameRateReadout() {
    if (!GetComponent<ScreenText>()) {
        log().Info("{}", ids::FrameRateNoTextMessage);
        setEnabled(false);
        return;
    }
    timeLeft = updateInterval;
}

void FrameRateReadout::FrameRateUpdate() {
    const float dt = time().deltaTime();
    if (dt <= 0.0f) return;
    timeLeft -= dt;
    // At time scale 0.5 a deltaTime of 0.01 stands for 0.02 real seconds, and 0.5 / 0.01 gives the
    // real rate of 50.
    accumulated += time().timeScale() / dt;
    ++frameCount;
    if (timeLeft > 0.0f) return;
    if (auto* text = GetComponent<ScreenText>()) {
        text->setText(
            TextFormat::Format(accumulated / static_cast<float>(frameCount), ids::FrameRateFormat));
    }
    // Starting again from the full interval drops any overshoot, so readouts come slightly further
    // apart than updateInterval.
    timeLeft = updateInterval;
    accumulated = 0.0f;
    frameCount = 0;
}

SB_REGISTER_COMPONENT(FrameRateReadout) {
    t.Field("updateInterval", &FrameRateReadout::updateInterval);
    t.Field("accumulated", &FrameRateReadout::accumulated);
    t.Field("frameCount", &FrameRateReadout::frameCount);
    t.Field("timeLeft", &FrameRateReadout::timeLeft);
    t.Update(&FrameRateReadout::FrameRateUpdate);
    t.Start(&FrameRateReadout::InitFrameRateReadout);
}

}  // namespace sb
