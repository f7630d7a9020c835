#pragma once
// The loading screen that loads LoaderCTargetScene: the screen of LoaderCScene. Its status text is
// a ScreenText.
#include "frontend/LoadingScreen.h"

namespace sb {

class LoadingScreenC : public LoadingScreen {
protected:
    std::string_view TargetLevel() const override;
};

}  // namespace sb
