#pragma once
// The loading screen that loads MenuReturnScene: the screen of MenuReturnLoaderScene, which the
// scene controller loads on older devices when the player leaves a run. Its status text is a
// ScreenText.
#include "frontend/LoadingScreen.h"

namespace sb {

class LoadingScreenA : public LoadingScreen {
protected:
    std::string_view TargetLevel() const override;
};

}  // namespace sb
