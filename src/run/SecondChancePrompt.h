#pragma once
// The second-chance prompt on SecondChanceObject of RunScene. After a crash the player run shows
// it (by the ShowPrompt message) while the player holds at least one saved second chance; for
// 5 s of game time a touch on the prompt's collider or the accept button spends one and starts
// the respawn, and when the time runs out the run ends. While it waits one element pulses and
// the timer bar's texture scrolls.
//
// The object carries a collider, the touch target: off until the prompt is shown, off again once
// it is answered. Times are game time (Time::time) in seconds. The respawn and the end-of-run
// routines run on this component.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace sb {

class Camera;
class PlayerRunController;
class Renderer;
class TextMesh;

class SecondChancePrompt : public Behaviour {
public:
    // Fields in declaration order.
    Handle<Camera> touchCamera;          // set at start: the camera of MainCameraObject
    Handle<PlayerRunController> player;  // set at start: the PlayerRunController of PlayerObject
    Handle<Renderer> pulseRenderer;      // scene data: the pulsing element
    Handle<Renderer> barRenderer;        // scene data: the timer bar (its texture scrolls)
    Handle<TextMesh> countText;          // scene data: the number of saved second chances
    float pulse = 0.0f;                  // written to pulseRenderer's FloatPropertyE
    bool pulseUp = false;
    int touchLayers = 0;     // scene data: layer mask of the touch ray
    float shownTime = 0.0f;  // game time at which the prompt was shown
    bool active = false;     // shown and waiting

    static constexpr float kWaitSeconds = 5.0f;
    static constexpr float kTouchReach = 5.0f;  // world units from the camera

    // Per-frame (only while active): the accept button, the pulse, the bar, the timeout and the
    // touch, in this order; once the prompt is answered the rest of the frame is skipped.
    void PromptUpdate();
    // Ends the run; the prompt's elements stay shown and frozen.
    void DeclinePrompt();
    // Spends one second chance (in the store, saved by the next explicit save) and respawns.
    void AcceptPrompt();
    // Called by name by the player run after a crash, only with a saved count of 1 or more.
    void ShowPrompt();
    // Start message: links the camera and the player run.
    void InitSecondChancePrompt();

private:
    void SetShown(bool shown);
    void SetColliderEnabled(bool enabled);
    bool TouchedPrompt();
};

}  // namespace sb
