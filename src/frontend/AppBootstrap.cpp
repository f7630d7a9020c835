#include "frontend/AppBootstrap.h"

#include "platform/content/AssetTraits.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenTexture.h"
#include "platform/render/ShaderLibrary.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/InterstitialAds.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/Services.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

void AppBootstrap::BeginBootstrap() {
    StartCoroutine(BootstrapRoutine());
}

Routine AppBootstrap::BootstrapRoutine() {
    time().setTargetFrameRate(kTargetFrameRate);
    // Background loading priority: the lowest. The engine's background loads take a fixed few
    // frames and have no priority to lower, so there is nothing to set.

    PrefAccess prefs(this->prefs());
    const int32_t launches = prefs.Add(keys::LaunchCount, 1);
    log().Info("Launch count: {}", launches);
    log().Info("Device generation: {}", services().deviceInfo().generation());

    ApplySplash();

    if (prefs.GetInt(keys::FirstRunDone) == 0) WriteFirstRunDefaults();

    co_await WaitForSeconds(0.2f);

    if (services().deviceInfo().reachability() == NetworkReachability::ViaLocalArea) {
        // The service reads its application credentials from its own settings.
        services().interstitialAds().Start();
        co_await WaitForSeconds(0.3f);
        services().interstitialAds().CacheInterstitial();
        services().interstitialAds().CacheMoreApps();
        // Not awaited: the main menu loads whatever the answer.
        services().leaderboard().Authenticate(
            Handle<Component>(this), [this](bool success) { HandleSignInResult(success); });
    }

    shaders().WarmUp();
    scene().LoadLevel(ids::MainMenuScene);
}

void AppBootstrap::ApplySplash() {
    if (input().screenWidth() <= kLargeScreenWidth) return;
    ScreenTexture* splash = splashObject ? splashObject->GetComponent<ScreenTexture>() : nullptr;
    if (!splash) return;
    // A 320 x 480 pixel image centred on the overlay's position.
    splash->setPixelInset(Rect{-160.0f, -240.0f, 320.0f, 480.0f});
    splash->setTexture(largeSplashTexture);
}

void AppBootstrap::WriteFirstRunDefaults() {
    // A new player owns and drives vehicle 6, has sound and music on and three second chances.
    PrefAccess prefs(this->prefs());
    prefs.SetInt(keys::VehicleOwned, keys::kFirstRunVehicle, 1);
    prefs.SetInt(keys::SoundEnabled, 1);
    prefs.SetInt(keys::MusicEnabled, 1);
    prefs.SetInt(keys::FirstRunDone, 1);
    prefs.SetInt(keys::SelectedVehicleIndex, keys::kFirstRunVehicle);
    prefs.SetInt(keys::SecondChanceCount, 3);
}

void AppBootstrap::HandleSignInResult(bool success) {
    if (!success) {
        log().Info("Leaderboard sign-in failed");
        return;
    }
    log().Info("Leaderboard sign-in succeeded");
    // The local stand-in knows no user name or player identifier beyond the sign-in itself.
    log().Info("Local player: signed in as the local player, authenticated: {}",
               services().leaderboard().isAuthenticated() ? "yes" : "no");
}

SB_REGISTER_COMPONENT(AppBootstrap) {
    t.Field("splashObject", &AppBootstrap::splashObject);
    t.Field("largeSplashTexture", &AppBootstrap::largeSplashTexture);
    t.Start(&AppBootstrap::BeginBootstrap);
}

}  // namespace sb
