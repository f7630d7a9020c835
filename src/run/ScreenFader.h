#pragma once
// A full-screen overlay (the ScreenTexture on the same object) that flashes, dims, covers and
// reveals the screen by animating the alpha of the overlay's colour; red, green and blue stay as
// they are (only SetFaderPresetColor changes them). Callers find a fader by its object's name
// and call an entry operation; the fader looks nothing up itself.
//
// Clocks: every mode runs on game time (Time::time) except 10 and 20, the real-time flash, which
// run on Time::realtimeSinceStartup and so keep their pace under any time scale.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace sb {

class ScreenTexture;

class ScreenFader : public Behaviour {
public:
    enum Mode : int {
        kIdle = 0,
        kFlashIn = 1,
        kFlashOut = 2,
        kDim = 3,
        kUndim = 4,
        kCover = 6,
        kReveal = 7,
        kDeepDim = 8,
        kFlashInRealtime = 10,
        kFlashOutRealtime = 20,
    };

    bool revealPending = false;  // scene data: the next update clears it and reveals
    int mode = kIdle;
    // Clock reading (seconds) at which the current mode began: real time for modes 10 and 20,
    // game time for the others.
    float startTime = 0.0f;
    bool fadeOnStart = false;  // scene data: reveal at scene start

    // Entry operations.
    void FlashScreen();          // 0 -> 1 -> 0 over 2/3 s; the overlay stays on at alpha 0
    void FlashScreenRealtime();  // the same on real time; the overlay goes off at the end
    // Only creates the routine: flash, then after 1 s of game time idle and the overlay off.
    Routine FlashScreenAndWait();
    void DimScreen();      // to 0.25 within 0.5 s, held
    void UndimScreen();    // 0.25 to 0 within 0.5 s, then off
    void DimScreenDeep();  // to 0.4 within 0.5 s, held
    void CoverScreen();    // to 1 within 1/3 s, held
    void RevealScreen();   // 0.7 to 0 within 0.5 s, then off
    void HideFader();
    void SetFaderPresetColor();  // opaque black

    // Start message.
    void RevealOnStart();
    // Per-frame message.
    void FaderUpdate();

private:
    Routine FlashScreenAndWaitRoutine();
    ScreenTexture* Overlay();
    void SetOverlay(bool on);
    float Alpha();
    void SetAlpha(float alpha);
    // The interpolated alpha of a mode begun at startTime, on the given clock reading.
    float Fade(float from, float to, float rate, float clock) const;
};

}  // namespace sb
