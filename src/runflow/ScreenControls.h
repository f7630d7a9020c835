#pragma once
// The scene's input controller as the run flow switches it: which kind of touches it reads and
// which camera casts its picking rays. SceneController (on SceneControllerObject, in the folder
// above) implements it, so the run flow needs no include of the controller.
#include "platform/core/Behaviour.h"

namespace sb {

class Transform;

class ScreenControls : public Behaviour {
public:
    // What touches do; the controller's `mode` field holds these values.
    enum Mode : int {
        kRunControls = 1,
        kButtonScreen = 2,
        kShop = 3,
        kListScreen = 4,
        kMenuCameraScreen = 5,
    };

    virtual void SetMode(int mode) = 0;
    // The camera object whose camera casts the picking rays; null picks nothing.
    virtual void SetTouchCamera(Transform* camera) = 0;
};

}  // namespace sb
