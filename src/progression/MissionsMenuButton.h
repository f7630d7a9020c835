#pragma once
// A pressable 3D button of the missions pages, on an object with a renderer and a collider. At
// start it writes on its 3D text child BadgeChild the number of missions that can be played now:
// the daily mission once its 12-hour wait is over, plus each weekly mission whose paid flag is
// not 1 (so a flag of 2 counts as open). The badge is written once.
//
// Its press and glow are ButtonPress's: the ray camera is the camera of AltCameraObject (taken
// at start; without one presses are ignored), and the pointer is on the button when the first
// collider the ray strikes is on an object of the button's own name. A release on the button
// runs the action of `buttonId`, a release elsewhere only ends the press.
//
// Actions by buttonId: 1..3 move the main camera to the page at x = 0, 100, 200 at once; 4 sets
// MissionsPageRequest to 0 (not saved) and loads MissionsScene, which opens on its first page.
//
// It starts after the scene's MissionManager (kExecutionOrder), so the badge reads the stored set.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "progression/ButtonPress.h"

namespace sb {

class Camera;
class Material;

class MissionsMenuButton : public Behaviour {
public:
    static constexpr int kExecutionOrder = 100;  // after MissionManager (0)
    static constexpr float kGlowStep = ButtonPress::kGlowStep;
    static constexpr float kGlowMax = ButtonPress::kGlowMax;
    static constexpr float kGlowEaseRate = ButtonPress::kGlowEaseRate;
    static constexpr float kPageX[3] = {0.0f, 100.0f, 200.0f};  // camera x of pages 1..3

    enum Action : int { kPage1 = 1, kPage2 = 2, kPage3 = 3, kOpenMissions = 4 };

    std::shared_ptr<Material> glowMaterial;  // the renderer's own material, taken at start
    Handle<Camera> rayCamera;                // AltCameraObject's camera, taken at start
    int buttonId = 0;                        // scene data: the release action
    float glow = 0.0f;                       // 0 at rest, at most kGlowMax
    bool pressed = false;                    // a press began on the button and has not ended

    // Start message: materials, ray camera, badge.
    void InitMissionsMenuButton();
    // now - DailyMissionsDate > 12 hours; false without a date.
    bool IsDailyMissionOpen();
    // Per-frame message: press, hold, release, glow.
    void MissionsButtonUpdate();

    void PanToMissionsPage1();
    void PanToMissionsPage2();
    void PanToMissionsPage3();
    void OpenMissionsScene();

    // The badge: the open daily mission and the weekly missions not paid.
    int OpenMissionCount();

private:
    bool RayHitsButton();
    void RunAction();
};

}  // namespace sb
