#pragma once
// The banner that BannerAds currently shows; the desktop draws a placeholder from it.
#include <string>

namespace sb {

struct BannerInfo {
    std::string adUnitId;
    int bannerType = 0;
    // Screen position code as the game passes it (1 top centre, 5 bottom centre, ...).
    int positionCode = 0;
};

}  // namespace sb
