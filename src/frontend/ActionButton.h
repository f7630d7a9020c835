#pragma once
// A 3D button of a button screen: a scene object with a collider (tagged WalkerTagF), a renderer
// and this component. The scene controller picks it with a ray when a touch begins, shows its
// pressed look while the finger stays and, when a tap on it is released, runs the action
// `actionId`. The look is the texture TexturePropertyB of the renderer's own material.
//
// A `pressAnimated` button sinks by SceneController::kPressDepth while it is the controller's
// pressed button (which stays so until the next touch begins) and eases back on game time.
// The sound and music buttons show their setting at start: `idleTexture` is the on icon,
// `pressedTexture` the off icon.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace sb {

class SceneController;
class Texture;

class ActionButton : public Behaviour {
public:
    // Fields in declaration order.
    std::shared_ptr<Texture> idleTexture;     // scene data: look when not pressed
    std::shared_ptr<Texture> pressedTexture;  // scene data: look while pressed
    Handle<SceneController> sceneController;  // found at start when pressAnimated
    // Scene data: the action run on release; the link prompt's panel rewrites it.
    int actionId = 0;
    float restDepth = 0.0f;          // local z at start
    bool pressAnimated = false;      // scene data: sinks while pressed
    bool showsSoundSetting = false;  // scene data: the icon follows SoundEnabled at start
    bool showsMusicSetting = false;  // scene data: the icon follows MusicEnabled at start

    // The look; an unset texture or a missing renderer leaves it as it is.
    void ShowIdle();
    void ShowPressed();
    // The other of the two looks: pressed while the idle one shows, else idle.
    void FlipLook();
    bool ShowsIdle() const;

    // Start message.
    void InitActionButton();
    // Per-frame message.
    void ActionButtonUpdate();

private:
    void Show(const std::shared_ptr<Texture>& texture);
};

}  // namespace sb
