/*
 * Builds the services from the engine's options and content settings, and drives them once per
 * frame. They share one dispatcher, through which their callbacks return to the game when Update
 * delivers them.
 */
#include "platform/services/Services.h"

#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/services/BannerAds.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/ExternalLink.h"
#include "platform/services/InterstitialAds.h"
#include "platform/services/Leaderboard.h"
#include "platform/services/PurchaseStore.h"
#include "platform/services/ServiceDispatcher.h"
#include "platform/services/ServiceSettings.h"

namespace sb {

Services::Services(Engine& engine) {
    // Lives only during this constructor, so a service must copy the values it needs later.
    const ServiceSettings settings(
        engine.content().settings().services,
        (engine.options().contentDir / "settings/settings.json").string() + ": services");
    const auto& dataDir = engine.options().dataDir;
    // Comes first because the other services take a reference to it; being declared first as well,
    // it is destroyed last.
    dispatcher_ = std::make_unique<ServiceDispatcher>(engine);
    deviceInfo_ = std::make_unique<DeviceInfo>(engine.options(), *dispatcher_);
    leaderboard_ = std::make_unique<Leaderboard>(settings, dataDir, engine.log(), *dispatcher_);
    interstitialAds_ =
        std::make_unique<InterstitialAds>(settings, engine.time(), engine.log(), *dispatcher_);
    bannerAds_ = std::make_unique<BannerAds>(settings, engine.log(), *dispatcher_);
    purchaseStore_ = std::make_unique<PurchaseStore>(settings, dataDir, engine.log(), *dispatcher_);
    // Must follow the store's construction, so that the option overrides the outcome from the
    // settings.
    if (engine.options().storeOutcome) purchaseStore_->SetOutcome(*engine.options().storeOutcome);
    externalLink_ = std::make_unique<ExternalLink>(settings, engine.log(), *dispatcher_);
}

// Defined here, where the service types are complete, as unique_ptr needs that to delete them.
Services::~Services() = default;

void Services::Update() {
    dispatcher_->Deliver();
    interstitialAds_->Update();
    externalLink_->Update();
}

}  // namespace sb
