/*
 * Starts the flash by switching the overlay on and recording the start time and mode; without an
 * overlay the state is still set.
 */
#include "frontend/ScreenFader.h"

#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ScreenTexture.h"

namespace sb {

void ScreenFader::FlashScreen() {
    if (auto* overlay = GetComponent<ScreenTexture>()) overlay->setEnabled(true);
    startTime = time().time();
    mode = 1;
}

SB_REGISTER_COMPONENT(ScreenFader) {
    t.Field("mode", &ScreenFader::mode);
    t.Field("startTime", &ScreenFader::startTime);
}

}  // namespace sb
