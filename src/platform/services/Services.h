#pragma once
// The engine's outside services, all local stand-ins: leaderboard, interstitial ads, banner ads,
// purchase store, device facts and the external link. Identifiers and keys come from the
// "services" block of the content settings, never from code.
//
// Every call is written to the trace as a "service" event, every callback as a
// "service-callback" event. Callbacks and store messages run inside Update (frame step 8) of a
// later frame than the call, on the main thread.
#include <memory>

namespace sb {

class BannerAds;
class DeviceInfo;
class Engine;
class ExternalLink;
class InterstitialAds;
class Leaderboard;
class PurchaseStore;
class ServiceDispatcher;

class Services {
public:
    // Throws ContentError for a services block that cannot be used.
    explicit Services(Engine& engine);
    ~Services();
    Services(const Services&) = delete;
    Services& operator=(const Services&) = delete;

    // Frame step 8: due callbacks, placeholder time-outs, exited browser launchers.
    void Update();

    Leaderboard& leaderboard() { return *leaderboard_; }
    InterstitialAds& interstitialAds() { return *interstitialAds_; }
    BannerAds& bannerAds() { return *bannerAds_; }
    PurchaseStore& purchaseStore() { return *purchaseStore_; }
    DeviceInfo& deviceInfo() { return *deviceInfo_; }
    ExternalLink& externalLink() { return *externalLink_; }
    ServiceDispatcher& dispatcher() { return *dispatcher_; }

private:
    std::unique_ptr<ServiceDispatcher> dispatcher_;
    std::unique_ptr<DeviceInfo> deviceInfo_;
    std::unique_ptr<Leaderboard> leaderboard_;
    std::unique_ptr<InterstitialAds> interstitialAds_;
    std::unique_ptr<BannerAds> bannerAds_;
    std::unique_ptr<PurchaseStore> purchaseStore_;
    std::unique_ptr<ExternalLink> externalLink_;
};

}  // namespace sb
