#pragma once
// The start-up scene's component: prepares the engine settings and the saved preferences, counts
// the launch, writes the defaults of a first run, starts the ad service and the leaderboard
// sign-in when the device is on a local-area network, then loads the main menu.
//
// Timeline (game time; the time scale is 1 during start-up): the main menu is requested 0.2 s
// after start-up, or 0.5 s after it on a local-area network. The preferences are not saved here;
// the first-run defaults and the launch count reach the file with the game's next save.
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/render/Texture.h"

namespace sb {

class AppBootstrap : public Behaviour {
public:
    // The splash overlay (an object with a ScreenTexture) shown while the start-up scene runs.
    Handle<GameObject> splashObject;
    // The splash image for screens wider than kLargeScreenWidth pixels.
    std::shared_ptr<Texture> largeSplashTexture;

    static constexpr int kTargetFrameRate = 60;
    static constexpr int kLargeScreenWidth = 700;  // pixels; wider screens get the large splash

    // Start message: starts BootstrapRoutine and returns.
    void BeginBootstrap();
    Routine BootstrapRoutine();
    // The leaderboard sign-in's answer; it only writes log lines. It may arrive after the main
    // menu has replaced the start-up scene, and is then dropped with this component.
    void HandleSignInResult(bool success);

private:
    void ApplySplash();
    void WriteFirstRunDefaults();
};

}  // namespace sb
