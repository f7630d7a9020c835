#pragma once
// The banner ads stand-in: at most one banner at a time, drawn by the desktop as a placeholder
// from banner(). Settings (services block): "bannerAdUnitId", the ad unit the game passes.
#include <optional>
#include <string>
#include <string_view>

#include "platform/services/BannerInfo.h"

namespace sb {

class Log;
class ServiceDispatcher;
class ServiceSettings;

class BannerAds {
public:
    BannerAds(const ServiceSettings& settings, Log& log, ServiceDispatcher& dispatcher);

    // The configured ad unit (settings "bannerAdUnitId").
    const std::string& adUnitId() const { return adUnitId_; }

    // Shows a banner in place of the current one; an empty ad unit shows nothing.
    void CreateBanner(std::string_view adUnitId, int bannerType, int positionCode);
    void DestroyBanner();
    bool isShowing() const { return banner_.has_value(); }
    const std::optional<BannerInfo>& banner() const { return banner_; }

private:
    Log& log_;
    ServiceDispatcher& dispatcher_;
    std::string adUnitId_;
    std::optional<BannerInfo> banner_;
};

}  // namespace sb
