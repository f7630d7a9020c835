// The interstitial ads stand-in: start, caching, the placeholder and the paused time.
#include "platform/services/InterstitialAds.h"

#include <gtest/gtest.h>

#include "ServiceTestKit.h"
#include "platform/core/Time.h"
#include "platform/services/Services.h"

namespace sb {
namespace {

using InterstitialAdsTest = test::ServicesFixture;

// The ad's own time limit runs on real time, since game time stands still while it is up. At 60
// frames a second, 6 frames are 0.1 s, and 30 more make 0.6 s, just past the 0.5 s of showSeconds.
TEST_F(InterstitialAdsTest, AShownAdStopsTimeAndRestoresThePreviousScale) {
    Engine& e = Start();  // showSeconds 0.5
    auto& ads = e.services().interstitialAds();
    // A scale other than the default 1 tells a restored value from a plain reset to 1.
    e.time().setTimeScale(0.75f);
    ads.Start();
    ads.CacheInterstitial();
    EXPECT_FALSE(ads.HasCachedInterstitial());  // arrives on a later frame
    Step();
    ASSERT_TRUE(ads.HasCachedInterstitial("Default"));

    ads.ShowInterstitial();
    ASSERT_TRUE(ads.isShowing());
    EXPECT_EQ(ads.shown()->location, "Default");
    EXPECT_EQ(e.time().timeScale(), 0.0f);
    EXPECT_FALSE(ads.HasCachedInterstitial());  // used up
    const float shownAt = e.time().time();
    Step(6);  // 0.1 s of real time: still up, game time stands still
    EXPECT_TRUE(ads.isShowing());
    EXPECT_EQ(e.time().time(), shownAt);
    Step(30);  // past 0.5 s of real time
    EXPECT_FALSE(ads.isShowing());
    EXPECT_EQ(e.time().timeScale(), 0.75f);
    EXPECT_EQ(Traced("service-callback", "interstitialAds").back()["callback"],
              "DidDismissInterstitial");

    // The second half ends the ad through Dismiss instead of the timer, so both ways out must
    // bring back the same scale.
    ads.CacheMoreApps();
    Step();
    ads.ShowMoreApps();
    EXPECT_EQ(ads.shown()->kind, InterstitialAds::Kind::MoreApps);
    ads.Dismiss();
    EXPECT_FALSE(ads.isShowing());
    EXPECT_EQ(e.time().timeScale(), 0.75f);
}

// Walks through the conditions for a show one at a time: started, something cached, and cached at
// the location asked for.
TEST_F(InterstitialAdsTest, NothingShowsWithoutAStartOrACachedAd) {
    Engine& e = Start();
    auto& ads = e.services().interstitialAds();
    ads.CacheInterstitial();  // not started: no cache
    Step();
    ads.ShowInterstitial();
    EXPECT_FALSE(ads.isShowing());
    ads.Start();
    ads.ShowInterstitial();  // started, nothing cached
    EXPECT_FALSE(ads.isShowing());
    ads.CacheInterstitial("Other");
    Step();
    ads.ShowInterstitial("Default");  // cached elsewhere
    EXPECT_FALSE(ads.isShowing());
    // A refused show must leave the time scale alone, or the game would freeze with no ad to end
    // it.
    EXPECT_EQ(e.time().timeScale(), 1.0f);
    // Refused calls are traced as well, with the result false.
    auto shows = Traced("service", "interstitialAds");
    EXPECT_EQ(shows.back()["call"], "ShowInterstitial");
    EXPECT_EQ(shows.back()["result"], false);
}

// Dropping just the signature while the app id stays shows that one missing credential is enough
// to keep the service from starting.
TEST_F(InterstitialAdsTest, AStartWithoutCredentialsStartsNothing) {
    Json services = Json::parse(test::kServicesJson);
    services["interstitial"].erase("appSignature");
    Engine& e = Start(services);
    e.services().interstitialAds().Start();
    EXPECT_FALSE(e.services().interstitialAds().started());
}

}  // namespace
}  // namespace sb
