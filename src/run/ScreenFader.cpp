/*
 * Fades a screen overlay by deriving its alpha from a mode and a start time. The entry operations
 * mostly set these two and switch the overlay on or off; the per-frame update then works out the
 * alpha from the time elapsed. Starting another fade replaces the one under way, since they share
 * both fields. Dim and cover fades hold their final alpha until another operation takes over.
 */
#include "run/ScreenFader.h"

#include "platform/core/Mathf.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/ScreenTexture.h"

namespace sb {

// --- entry operations ----------------------------------------------------------------------------

void ScreenFader::FlashScreen() {
    SetOverlay(true);
    startTime = time().time();
    mode = kFlashIn;
}

// Runs on real time, so the flash still plays at time scale 0. startTime then holds a real-time
// value, which the two realtime modes compare with the same clock.
void ScreenFader::FlashScreenRealtime() {
    SetOverlay(true);
    startTime = time().realtimeSinceStartup();
    mode = kFlashInRealtime;
}

Routine ScreenFader::FlashScreenAndWait() {
    return FlashScreenAndWaitRoutine();
}

// The flash takes about 0.67 s (a third of a second each way), so the wait outlasts it. Flash-out
// on game time has no end of its own in FaderUpdate; this routine supplies it, and also ends
// whatever mode was set during the wait.
Routine ScreenFader::FlashScreenAndWaitRoutine() {
    FlashScreen();
    co_await WaitForSeconds(1.0f);
    mode = kIdle;
    SetOverlay(false);
}

void ScreenFader::DimScreen() {
    SetOverlay(true);
    startTime = time().time();
    mode = kDim;
}

// Does not enable the overlay, so it counts on an earlier dim having done so.
void ScreenFader::UndimScreen() {
    startTime = time().time();
    mode = kUndim;
}

void ScreenFader::DimScreenDeep() {
    // Cleared before the overlay is enabled, so alpha left by an earlier fade does not show.
    SetAlpha(0.0f);
    startTime = time().time();
    mode = kDeepDim;
    SetOverlay(true);
}

void ScreenFader::CoverScreen() {
    SetOverlay(true);
    startTime = time().time();
    mode = kCover;
}

void ScreenFader::RevealScreen() {
    startTime = time().time();
    mode = kReveal;
}

void ScreenFader::HideFader() {
    startTime = time().time();
    mode = kIdle;
    SetOverlay(false);
}

void ScreenFader::SetFaderPresetColor() {
    if (ScreenTexture* overlay = Overlay()) overlay->setColor(Color(0.0f, 0.0f, 0.0f, 1.0f));
}

// --- engine messages -----------------------------------------------------------------------------

void ScreenFader::RevealOnStart() {
    if (!fadeOnStart) return;
    SetOverlay(true);
    startTime = time().time();
    mode = kReveal;
}

void ScreenFader::FaderUpdate() {
    // One-shot request: the reveal replaces any mode and starts in this same frame at alpha 0.7.
    if (revealPending) {
        revealPending = false;
        RevealScreen();
    }
    const float game = time().time();
    const float real = time().realtimeSinceStartup();
    // Each block reads the mode as the previous block left it: at the switch from flash in to
    // flash out the first writes 0 (t = 0 of its own fade) and the second 1, in the same frame.
    if (mode == kFlashIn) {
        if (Alpha() >= 0.99f) {
            mode = kFlashOut;
            startTime = game;
        }
        SetAlpha(Fade(0.0f, 1.0f, 3.0f, game));
    }
    if (mode == kFlashOut) SetAlpha(Fade(1.0f, 0.0f, 3.0f, game));
    if (mode == kFlashInRealtime) {
        if (Alpha() >= 0.99f) {
            mode = kFlashOutRealtime;
            startTime = real;
        }
        SetAlpha(Fade(0.0f, 1.0f, 3.0f, real));
    }
    if (mode == kFlashOutRealtime) {
        SetAlpha(Fade(1.0f, 0.0f, 3.0f, real));
        if (Alpha() < 0.01f) {
            SetOverlay(false);
            mode = kIdle;
        }
    }
    if (mode == kDim) SetAlpha(Fade(0.0f, 0.25f, 2.0f, game));
    // Ends after about 0.44 s, when 0.25 * (1 - 2 * 0.44) = 0.03.
    if (mode == kUndim) {
        // Tested on the alpha of the previous frame; this frame's fade is still written.
        if (Alpha() < 0.03f) {
            mode = kIdle;
            SetAlpha(0.0f);
            SetOverlay(false);
        }
        SetAlpha(Fade(0.25f, 0.0f, 2.0f, game));
    }
    if (mode == kCover) SetAlpha(Fade(0.0f, 1.0f, 3.0f, game));
    if (mode == kDeepDim) SetAlpha(Fade(0.0f, 0.4f, 2.0f, game));
    if (mode == kReveal) {
        SetAlpha(Fade(0.7f, 0.0f, 2.0f, game));
        // Reads the alpha just written, so the reveal ends in the frame that crosses 0.01, about
        // 0.49 s after its start.
        if (Alpha() < 0.01f) {
            SetOverlay(false);
            mode = kIdle;
        }
    }
}

// --- overlay -------------------------------------------------------------------------------------

ScreenTexture* ScreenFader::Overlay() {
    return GetComponent<ScreenTexture>();
}

void ScreenFader::SetOverlay(bool on) {
    if (ScreenTexture* overlay = Overlay()) overlay->setEnabled(on);
}

// Without a ScreenTexture this reads 0: a flash-in then never switches to flash-out, while a
// reveal ends on its first update.
float ScreenFader::Alpha() {
    ScreenTexture* overlay = Overlay();
    return overlay ? overlay->color().a : 0.0f;
}

void ScreenFader::SetAlpha(float alpha) {
    ScreenTexture* overlay = Overlay();
    if (!overlay) return;
    Color c = overlay->color();
    c.a = alpha;
    overlay->setColor(c);
}

float ScreenFader::Fade(float from, float to, float rate, float clock) const {
    return Mathf::Lerp(from, to, (clock - startTime) * rate);  // Lerp clamps t to [0, 1]
}

SB_REGISTER_COMPONENT(ScreenFader) {
    using F = ScreenFader;
    t.Field("revealPending", &F::revealPending);
    t.Field("mode", &F::mode);
    t.Field("startTime", &F::startTime);
    t.Field("fadeOnStart", &F::fadeOnStart);
    t.Start(&F::RevealOnStart);
    t.Update(&F::FaderUpdate);
    t.Method("FlashScreen", &F::FlashScreen);
    t.Method("FlashScreenRealtime", &F::FlashScreenRealtime);
    t.Method("DimScreen", &F::DimScreen);
    t.Method("UndimScreen", &F::UndimScreen);
    t.Method("DimScreenDeep", &F::DimScreenDeep);
    t.Method("CoverScreen", &F::CoverScreen);
    t.Method("RevealScreen", &F::RevealScreen);
    t.Method("HideFader", &F::HideFader);
    t.Method("SetFaderPresetColor", &F::SetFaderPresetColor);
}

}  // namespace sb
