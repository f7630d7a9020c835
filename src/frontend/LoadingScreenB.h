#pragma once
// The run's loading screen (SceneForAction22), which loads RunScene. Before the common steps it
// picks the background picture: backgroundTextureA for the first three run loads (counted in
// RunLoadingVisits, which stops at 3 and is saved by the next explicit save), after that
// backgroundTextureA one time in four and backgroundTextureB otherwise, drawn from the engine's
// random source; it places its 3D status text (a TextMesh) at 0.3 of the screen height, one unit
// in front of its camera. After the overlay it shows a banner ad at the top of the screen.
#include <memory>

#include "frontend/LoadingScreen.h"

namespace sb {

class Texture;

class LoadingScreenB : public LoadingScreen {
public:
    static constexpr int kFirstVisits = 3;
    static constexpr int kBannerType = 4;      // a smart banner
    static constexpr int kBannerPosition = 1;  // top centre

    std::shared_ptr<Texture> backgroundTextureA;  // scene data
    std::shared_ptr<Texture> backgroundTextureB;  // scene data

protected:
    std::string_view TargetLevel() const override;
    void BeforeOverlay(Camera* camera) override;
    void AfterOverlay() override;
};

}  // namespace sb
