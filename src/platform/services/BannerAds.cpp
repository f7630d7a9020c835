/*
 * Keeps the one current banner as data for the desktop to draw, and passes each create and destroy
 * request to the dispatcher before acting on it. As a result, a create call with an empty ad unit
 * is still passed on.
 */
#include "platform/services/BannerAds.h"

#include "platform/core/Log.h"
#include "platform/services/ServiceDispatcher.h"
#include "platform/services/ServiceSettings.h"

namespace sb {

namespace {
constexpr std::string_view kService = "bannerAds";
}  // namespace

BannerAds::BannerAds(const ServiceSettings& settings, Log& log, ServiceDispatcher& dispatcher)
    : log_(log), dispatcher_(dispatcher), adUnitId_(settings.String("bannerAdUnitId")) {}

void BannerAds::CreateBanner(std::string_view adUnitId, int bannerType, int positionCode) {
    dispatcher_.Call(
        kService, "CreateBanner",
        {{"adUnitId", adUnitId}, {"bannerType", bannerType}, {"position", positionCode}});
    // Dropped before the check, so an empty ad unit also removes the previous banner.
    banner_.reset();
    if (adUnitId.empty()) {
        log_.Warning("banner ads: no banner: the ad unit id is empty");
        return;
    }
    banner_ = BannerInfo{std::string(adUnitId), bannerType, positionCode};
}

void BannerAds::DestroyBanner() {
    // The result tells whether there was a banner, so it must be taken before the reset.
    dispatcher_.Call(kService, "DestroyBanner", Json::object(), banner_.has_value());
    banner_.reset();
}

}  // namespace sb
