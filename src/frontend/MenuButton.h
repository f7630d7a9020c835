#pragma once
// A pressable 3D button of the menus and the missions panel: an object with a renderer and a
// collider. Its press and glow are ButtonPress's: the ray camera is the main camera, and the
// pointer is on the button when the first collider the ray strikes is on this button's own
// object. The release runs the action of `buttonId` only when it happens on the button (a
// release elsewhere just ends the press).
//
// Actions by buttonId: 1..3 move the main camera to page x = 0, 100, 200 at once; 4 leaves the
// post-run page (MainMenuScene when MissionsPageRequest is 1, else PostRunScene); 5 collects the
// missions panel's waiting banner rows, or, when every row has been shown, flashes the run fader
// and 0.3 s later hands over to the results (RunResultsScreen::ReturnToResults); 8 starts the
// count-down of the RewardBanner on the button's parent and switches this button's collider off.
// Ids 1..4 play the tap sound of the SoundBoard on the button's parent when pressed.
//
// Clocks: the glow eases on game time (Time::deltaTime); the 0.3 s hand-over wait is game time.
// The routines run on this component and end with its object.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "progression/ButtonPress.h"

namespace sb {

class Material;
class SoundBoard;

class MenuButton : public Behaviour {
public:
    static constexpr float kGlowStep = ButtonPress::kGlowStep;
    static constexpr float kGlowMax = ButtonPress::kGlowMax;
    static constexpr float kGlowEaseRate = ButtonPress::kGlowEaseRate;
    static constexpr float kResultsDelay = 0.3f;  // game seconds between flash and results
    static constexpr float kPageX[3] = {0.0f, 100.0f, 200.0f};  // camera x of pages 1..3

    enum Action : int {
        kPage1 = 1,
        kPage2 = 2,
        kPage3 = 3,
        kLeavePostRun = 4,
        kRewardOrResults = 5,
        kParentBanner = 8,
    };

    std::shared_ptr<Material> glowMaterial;  // the renderer's own material, taken at start
    int buttonId = 0;                        // scene data: the release action
    float glow = 0.0f;                       // 0 at rest, at most kGlowMax
    bool pressed = false;                    // a press began on the button and has not ended
    bool handingOver = false;                // id 5's hand-over to the results is under way

    // Start message.
    void InitMenuButton();
    // Per-frame message: press, hold, release, glow.
    void ButtonPressUpdate();

    // The release actions.
    void PanCameraToPage1();
    void PanCameraToPage2();
    void PanCameraToPage3();
    void LeavePostRunPage();
    // Only creates the routine; the release starts it on this component.
    Routine StartRewardOrResults();
    void StartParentBanner();

private:
    Routine RewardOrResultsRoutine();
    bool RayHitsButton();
    void RunAction();
    SoundBoard* ParentSoundBoard();
};

}  // namespace sb
