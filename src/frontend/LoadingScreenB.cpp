/*
 * Names the run scene as the load target and adds two steps around the base class's overlay:
 * picture and text position before it, banner after it. The picture depends on a visit count kept
 * in the preferences.
 */
#include "frontend/LoadingScreenB.h"

#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenTexture.h"
#include "platform/services/BannerAds.h"
#include "platform/services/Services.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

std::string_view LoadingScreenB::TargetLevel() const {
    return ids::RunScene;
}

void LoadingScreenB::BeforeOverlay(Camera* camera) {
    // The lowest background-loading priority: the engine's loads have no priorities to set.
    PrefAccess stored(prefs());
    const int32_t visits = stored.GetInt(keys::RunLoadingVisits);
    bool pictureA = true;
    // Stored counts 0, 1 and 2 take this branch and leave 1, 2 and 3, so the fourth load is the
    // first to draw.
    if (visits < kFirstVisits) {
        stored.SetInt(keys::RunLoadingVisits, visits + 1);
    } else {
        // The upper bound is exclusive: the draw is 1, 2, 3 or 4.
        pictureA = random().Range(1, 5) == 4;
    }
    if (ScreenTexture* overlay = Overlay())
        overlay->setTexture(pictureA ? backgroundTextureA : backgroundTextureB);
    if (textObject && camera)
        textObject->setPosition(camera->ViewportToWorldPoint(Vector3(0.5f, 0.3f, 1.0f)));
}

void LoadingScreenB::AfterOverlay() {
    BannerAds& banners = services().bannerAds();
    banners.CreateBanner(banners.adUnitId(), kBannerType, kBannerPosition);
}

SB_REGISTER_COMPONENT(LoadingScreenB) {
    t.Base<LoadingScreen>();
    t.Field("backgroundTextureA", &LoadingScreenB::backgroundTextureA);
    t.Field("backgroundTextureB", &LoadingScreenB::backgroundTextureB);
}

}  // namespace sb
