#pragma once
// The main menu's set-up and its tilt parallax, on the menu camera's object (MenuCameraObject).
//
// At scene start a routine pins three corner anchors to `menuCamera`'s view, sizes the spot
// fader (SpotFaderObject) to a centred square of half the screen's width, switches the music
// (MusicObject) and the menu sound board (SecondSoundBoardObject) on by the saved settings, and
// 1.5 s later counts the menu visit for the external-link prompt, opens the prompt when it is
// due, requests the interstitial ad and removes the banner.
//
// The prompt is counted only from the second launch and until it is accepted; it opens from the
// sixth counted visit on (a stored count above 4), unless the scene controller has already
// started a level load. Opening it locks the scene controller's actions; the prompt's own
// buttons (dismiss, accept) are scene-controller actions that close it again.
//
// Every frame the object drifts with the device tilt (each acceleration axis clamped to
// +-kTiltLimit) and keeps looking at `lookAtTarget`, and `tiltObject` turns a little with it.
//
// Clocks: game time (the 1.5 s wait, the eases' Time::deltaTime). The routine runs on this
// component and ends with the scene.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class Camera;

class MainMenuLayout : public Behaviour {
public:
    static constexpr float kPromptDelay = 1.5f;   // game seconds after the menu starts
    static constexpr int kPromptAfterVisits = 4;  // the prompt opens once the count read is above
    static constexpr float kTiltLimit = 0.3f;     // per acceleration axis
    static constexpr float kDriftX = 4.0f;        // local x units per unit of tilt
    static constexpr float kDriftY = 8.0f;        // local y units per unit of tilt
    static constexpr float kTurnY = 10.0f;        // degrees of tiltObject's y per unit of tilt
    static constexpr float kTurnX = 4.0f;         // degrees of tiltObject's x per unit of tilt
    static constexpr float kRestYaw = 180.0f;     // tiltObject's y without tilt
    static constexpr float kAnchorDepth = 0.5f;   // world units in front of menuCamera

    // Scene data.
    Handle<Transform> lookAtTarget;
    Handle<Transform> tiltObject;
    Handle<Camera> menuCamera;
    Handle<Transform> topRightAnchor;
    Handle<Transform> bottomRightAnchor;
    Handle<Transform> bottomLeftAnchor;

    // Start message: starts the set-up routine.
    void MainMenuSetup();
    // Per-frame message: the tilt parallax.
    void MenuTiltUpdate();
    // Locks the scene controller's actions and shows the link prompt's panel, buttons and parts.
    void ShowLinkPrompt();

private:
    Routine MainMenuSetupRoutine();
    void PlaceAnchors();
    void SizeSpotFader();
    void SwitchOnBySettings();
    void CountVisitForPrompt();
    void RequestAds();
};

}  // namespace sb
