#pragma once
// A 3D button of a button screen: a scene object with a collider (tagged WalkerTagF), a renderer
// and this component. The scene controller picks it with a ray from its touch camera and, when a
// tap on it is released, runs the action `actionId`. The pressed look and the sinking press come
// with the menu screens; today the component only carries the button's data.
#include <memory>

#include "platform/core/Behaviour.h"

namespace sb {

class Texture;

class ActionButton : public Behaviour {
public:
    std::shared_ptr<Texture> idleTexture;     // scene data: look when not pressed
    std::shared_ptr<Texture> pressedTexture;  // scene data: look while pressed
    int actionId = 0;                         // scene data: the action run on release
};

}  // namespace sb
