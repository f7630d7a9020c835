#pragma once
// What the three loading screens share: the script of a small loader scene that, at its start,
// sizes its overlay to a square of half the screen width in the screen's centre and starts the
// background load of its target scene; then, every frame, fades the overlay's alpha towards 0.5
// and, once it has passed 0.4, cycles the status text through the four loading texts, one every
// 0.3 s of game time. The engine switches to the target scene when the load is done, which ends
// the loader scene with this component.
//
// Scene data: the overlay object (a ScreenTexture), the text object (a ScreenText, or a TextMesh
// for the run's loading screen), the start alpha in `overlayAlpha`, and a Camera on this
// component's own object. Only the overlay's presence is tested: without it the text never
// cycles. A load that never completes leaves the texts cycling; nothing times out.
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Geometry.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace sb {

class Camera;
class ScreenTexture;

class LoadingScreen : public Behaviour {
public:
    static constexpr float kTargetAlpha = 0.5f;
    static constexpr float kCycleAlpha = 0.4f;   // the text cycle starts once passed
    static constexpr float kTextSeconds = 0.3f;  // game time per text
    static constexpr int kCycleStart = 1;        // textStep: start the cycle now
    static constexpr int kLastStep = 5;

    // Fields in declaration order (the subclasses add theirs first).
    Handle<Transform> overlayObject;  // scene data: carries the overlay's ScreenTexture
    Handle<Transform> textObject;     // scene data: carries the status text
    float overlayAlpha = 0.0f;        // scene data: the start alpha; then the current one
    bool fadeDone = false;            // the alpha has passed 0.4 once
    // 0 cycle not started; 1 start it; 2..5 the text shown next is the one after the current.
    int textStep = 0;
    float nextTextTime = 0.0f;  // game time of the next text change

    // The overlay's pixel inset for a camera whose screen centre is `centre` (pixels): a square
    // of half the screen width, centred.
    static Rect OverlayInset(Vector3 centre);

    // Start message.
    void BeginSceneLoad();
    // Per-frame message.
    void LoadingScreenUpdate();

protected:
    virtual std::string_view TargetLevel() const = 0;
    // The steps before and after the overlay is sized (the run's loading screen adds its own).
    virtual void BeforeOverlay(Camera*) {}
    virtual void AfterOverlay() {}
    // The overlay's ScreenTexture; null when the object or the component is missing.
    ScreenTexture* Overlay() const;

private:
    void ShowText(std::string_view text);
};

}  // namespace sb
