#pragma once
// The scene's input controller as the run flow switches it: which kind of touches it reads
// (ShopControls::SetMode and the mode table there) and which camera casts its picking rays.
// SceneController (on SceneControllerObject, in the folder above) implements it, so the run flow
// needs no include of the controller.
#include "progression/ShopControls.h"

namespace sb {

class Transform;

class ScreenControls : public ShopControls {
public:
    // The camera object whose camera casts the picking rays; null picks nothing.
    virtual void SetTouchCamera(Transform* camera) = 0;
};

}  // namespace sb
