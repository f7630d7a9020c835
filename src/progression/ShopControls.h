#pragma once
// The scene's input controller as the shop sees it: the touch mode it runs, the panel its
// carousel drags move, whether a carousel touch is in progress, and the third-panel view it
// starts. SceneController (on SceneControllerObject, in a folder above) implements it through
// runflow/ScreenControls, so the shop needs no include of the controller.
#include "platform/core/Behaviour.h"

namespace sb {

class ShopControls : public Behaviour {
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
    // Carousel drags move the third shop panel from now on.
    virtual void MakeShopPanel3Active() = 0;
    // A touch that began on the carousel is in progress.
    virtual bool CarouselTouched() const = 0;
    // Starts the shop's third-panel view and makes that panel the active one.
    virtual void RefreshShopView() = 0;
};

}  // namespace sb
