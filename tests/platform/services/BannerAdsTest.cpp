// The banner ads stand-in: one banner at a time.
#include "platform/services/BannerAds.h"

#include <gtest/gtest.h>

#include "ServiceTestKit.h"
#include "platform/services/Services.h"

namespace sb {
namespace {

using BannerAdsTest = test::ServicesFixture;

// Walks one banner service through create, replace and destroy in a fixed order; the trace check
// at the end depends on that order.
TEST_F(BannerAdsTest, CreateReplacesAndDestroyRemoves) {
    Engine& e = Start();
    auto& banners = e.services().bannerAds();
    EXPECT_EQ(banners.adUnitId(), "test-banner-unit");
    EXPECT_FALSE(banners.isShowing());

    banners.CreateBanner(banners.adUnitId(), 4, 1);
    ASSERT_TRUE(banners.isShowing());
    EXPECT_EQ(banners.banner()->positionCode, 1);
    banners.CreateBanner(banners.adUnitId(), 4, 5);
    // The second create needed no destroy in between: position 5 has taken the place of position
    // 1.
    EXPECT_EQ(banners.banner()->adUnitId, "test-banner-unit");
    EXPECT_EQ(banners.banner()->bannerType, 4);
    EXPECT_EQ(banners.banner()->positionCode, 5);

    banners.DestroyBanner();
    EXPECT_FALSE(banners.isShowing());
    banners.DestroyBanner();  // nothing to remove: harmless
    banners.CreateBanner("", 4, 5);
    EXPECT_FALSE(banners.isShowing());

    auto calls = Traced("service", "bannerAds");
    // Three creates and two destroys are traced, including the destroy that found nothing to
    // remove. Entry 1 is therefore the second create, the one with position 5.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[1]["args"], Json::parse(
                                    R"({"adUnitId": "test-banner-unit", "bannerType": 4,
                                        "position": 5})"));
}

}  // namespace
}  // namespace sb
