#pragma once
// The interstitial ads stand-in: full-screen interstitials and the more-apps page, each cached and
// shown at a location ("Default" unless the game names one).
//
// Settings (services block): "interstitial": {"appId", "appSignature", "showSeconds"}. Start()
// reads the credentials there (the game passes none); the signature is never written to the log
// or the trace in clear. "showSeconds" (default 2) is how long a placeholder stays up, in
// seconds of real time.
//
// Only a started service caches, and a show needs a cached ad at its location (the cache is used
// up by the show); otherwise the show request is traced and nothing appears. Caching completes on
// a later frame. While a placeholder is shown the engine's time scale is 0; Dismiss() (or the
// real-time limit, checked in Update) restores the scale it had before the show.
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace sb {

class Log;
class ServiceDispatcher;
class ServiceSettings;
class Time;

class InterstitialAds {
public:
    enum class Kind { Interstitial, MoreApps };
    struct Shown {
        Kind kind = Kind::Interstitial;
        std::string location;
    };
    static constexpr std::string_view kDefaultLocation = "Default";

    InterstitialAds(const ServiceSettings& settings, Time& time, Log& log,
                    ServiceDispatcher& dispatcher);

    void Start();
    bool started() const { return started_; }

    void CacheInterstitial(std::string_view location = kDefaultLocation);
    bool HasCachedInterstitial(std::string_view location = kDefaultLocation) const;
    void ShowInterstitial(std::string_view location = kDefaultLocation);
    void CacheMoreApps(std::string_view location = kDefaultLocation);
    bool HasCachedMoreApps(std::string_view location = kDefaultLocation) const;
    void ShowMoreApps(std::string_view location = kDefaultLocation);

    // Closes the placeholder shown now (if any) and restores the time scale.
    void Dismiss();
    bool isShowing() const { return shown_.has_value(); }
    // What the desktop draws as a placeholder while isShowing().
    const std::optional<Shown>& shown() const { return shown_; }

    // Frame step 8: dismisses a placeholder that has been up for `showSeconds` of real time.
    void Update();

    // `secret` as the log and trace may show it: never more than its last four characters.
    static std::string Mask(std::string_view secret);

private:
    void Cache(Kind kind, std::string_view location);
    void Show(Kind kind, std::string_view location);

    Time& time_;
    Log& log_;
    ServiceDispatcher& dispatcher_;
    std::string appId_;
    std::string appSignature_;
    double showSeconds_ = 2.0;
    bool started_ = false;
    std::set<std::string, std::less<>> cachedInterstitials_;
    std::set<std::string, std::less<>> cachedMoreApps_;
    std::optional<Shown> shown_;
    double shownAt_ = 0;         // real time of the show
    float scaleBeforeShow_ = 1;  // restored at the dismissal
};

}  // namespace sb
