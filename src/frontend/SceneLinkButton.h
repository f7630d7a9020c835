#pragma once
// Turns a click of a TouchButton3D into a load of MissionsScene showing its first page
// (MissionsPageRequest 0, reaching the file with the game's next save). The results screen's
// missions link carries it.
//
// At start a routine waits one frame and then hands the button the camera of AltCameraObject
// for its rays (a switched-off camera with the view's pose: the results prefab's own camera is
// not in the scene where the prefab is placed), replacing the button's own choice; 2 s of game
// time later it logs the camera in use.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace sb {

class TouchButton3D;

class SceneLinkButton : public Behaviour {
public:
    static constexpr float kLogDelay = 2.0f;  // game seconds

    Handle<TouchButton3D> touchButton;  // scene data: the button whose clicks this consumes

    // Start message: starts the camera hand-over.
    void BeginSceneLink();
    // Per-frame message.
    void SceneLinkUpdate();

private:
    Routine AttachAltCameraRoutine();
};

}  // namespace sb
