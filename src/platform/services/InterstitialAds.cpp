/*
 * Simulates a full-screen ad service with placeholders, for two kinds of ad that share one path.
 * The public cache and show methods only pick a Kind; Cache and Show do the work, each on the set
 * of locations for that kind. A request goes to the dispatcher's trace first and is then checked
 * against started_, so Start has to succeed before a cache request counts. Show moves a location
 * from its set into shown_, and Update or a direct Dismiss ends it.
 */
#include "platform/services/InterstitialAds.h"

#include <cmath>

#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/services/ServiceDispatcher.h"
#include "platform/services/ServiceSettings.h"

namespace sb {

namespace {

constexpr std::string_view kService = "interstitialAds";

const char* KindName(InterstitialAds::Kind kind) {
    return kind == InterstitialAds::Kind::Interstitial ? "interstitial" : "moreApps";
}

}  // namespace

InterstitialAds::InterstitialAds(const ServiceSettings& settings, Time& time, Log& log,
                                 ServiceDispatcher& dispatcher)
    : time_(time),
      log_(log),
      dispatcher_(dispatcher),
      appId_(settings.String("interstitial.appId")),
      appSignature_(settings.String("interstitial.appSignature")),
      showSeconds_(settings.Number("interstitial.showSeconds", 2.0)) {
    // The finite check matters as well as the sign: NaN < 0 is false, and with an infinite limit
    // Update would never dismiss the placeholder.
    if (!std::isfinite(showSeconds_) || showSeconds_ < 0) {
        throw ContentError(settings.Where("interstitial.showSeconds") +
                           ": expected a number of seconds, 0 or more");
    }
}

std::string InterstitialAds::Mask(std::string_view secret) {
    // Short secrets show nothing: four characters of eight would give half of it away.
    if (secret.size() < 12) return std::string(secret.empty() ? "" : "****");
    // From 12 characters on, the last four appear: "abcdefghijkl" becomes "****ijkl". The mask has
    // a fixed width, so it does not reveal the length.
    return "****" + std::string(secret.substr(secret.size() - 4));
}

void InterstitialAds::Start() {
    dispatcher_.Call(kService, "Start", {{"appId", appId_}, {"appSignature", Mask(appSignature_)}});
    // The call is traced even when it is refused. A refusal leaves started_ false, so later cache
    // requests stop after their trace line.
    if (appId_.empty() || appSignature_.empty()) {
        log_.Warning(
            "interstitial ads: not started: the settings give no application id or "
            "signature (services.interstitial)");
        return;
    }
    started_ = true;
    log_.Info("interstitial ads: started for application {} (signature {})", appId_,
              Mask(appSignature_));
}

void InterstitialAds::CacheInterstitial(std::string_view location) {
    Cache(Kind::Interstitial, location);
}

void InterstitialAds::CacheMoreApps(std::string_view location) {
    Cache(Kind::MoreApps, location);
}

void InterstitialAds::Cache(Kind kind, std::string_view location) {
    const bool interstitial = kind == Kind::Interstitial;
    dispatcher_.Call(kService, interstitial ? "CacheInterstitial" : "CacheMoreApps",
                     {{"location", location}});
    // A request made before Start is dropped, not queued; the location must be cached again once
    // the service has started.
    if (!started_) return;
    // The ad "arrives" on a later frame; the service outlives every scene, so nothing can be
    // gone by then.
    dispatcher_.PostUnbound([this, kind, where = std::string(location)] {
        auto& cache = kind == Kind::Interstitial ? cachedInterstitials_ : cachedMoreApps_;
        // A set holds a location once, so two cache requests for "Default" still pay for a single
        // show, though each traces its own callback.
        cache.insert(where);
        dispatcher_.TraceCallback(
            kService, kind == Kind::Interstitial ? "DidCacheInterstitial" : "DidCacheMoreApps",
            {{"location", where}}, true);
    });
}

bool InterstitialAds::HasCachedInterstitial(std::string_view location) const {
    const bool cached = cachedInterstitials_.find(location) != cachedInterstitials_.end();
    dispatcher_.Call(kService, "HasCachedInterstitial", {{"location", location}}, cached);
    return cached;
}

bool InterstitialAds::HasCachedMoreApps(std::string_view location) const {
    const bool cached = cachedMoreApps_.find(location) != cachedMoreApps_.end();
    dispatcher_.Call(kService, "HasCachedMoreApps", {{"location", location}}, cached);
    return cached;
}

void InterstitialAds::ShowInterstitial(std::string_view location) {
    Show(Kind::Interstitial, location);
}

void InterstitialAds::ShowMoreApps(std::string_view location) {
    Show(Kind::MoreApps, location);
}

void InterstitialAds::Show(Kind kind, std::string_view location) {
    auto& cache = kind == Kind::Interstitial ? cachedInterstitials_ : cachedMoreApps_;
    auto it = cache.find(location);
    // The !shown_ test also protects the saved time scale: a second show would store the current 0
    // as the scale to restore, and the game would stay frozen.
    const bool shows = started_ && !shown_ && it != cache.end();
    dispatcher_.Call(kService, kind == Kind::Interstitial ? "ShowInterstitial" : "ShowMoreApps",
                     {{"location", location}}, shows);
    if (!shows) return;
    cache.erase(it);
    shown_ = Shown{kind, std::string(location)};
    shownAt_ = time_.realtimeAsDouble();
    // Read before the scale is set to 0, since Dismiss puts exactly this value back.
    scaleBeforeShow_ = time_.timeScale();
    time_.setTimeScale(0.0f);
    log_.Info("interstitial ads: showing the {} placeholder at {}", KindName(kind), location);
}

void InterstitialAds::Dismiss() {
    if (!shown_) return;
    // Takes the placeholder out first, because the trace below still needs its kind and location
    // after shown_ is cleared.
    Shown was = std::move(*shown_);
    shown_.reset();
    time_.setTimeScale(scaleBeforeShow_);
    dispatcher_.TraceCallback(
        kService, was.kind == Kind::Interstitial ? "DidDismissInterstitial" : "DidDismissMoreApps",
        {{"location", was.location}}, true);
}

void InterstitialAds::Update() {
    // Measured on the real clock because the show sets the time scale to 0. With showSeconds_ 2
    // and a show at 10.0, the first Update at 12.0 or later dismisses; with 0, the next Update
    // does.
    if (shown_ && time_.realtimeAsDouble() - shownAt_ >= showSeconds_) Dismiss();
}

}  // namespace sb
