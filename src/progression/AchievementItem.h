#pragma once
// One achievement's presentation and flag key, on a scene object next to the score tracker
// (ScoreAndAchievements::achievementItems, index = item number). No behaviour: the missions list,
// the results screen and the achievement lists read it. `prefKey` must be the achievement key of
// the item's number (keys::Achievements); the flag reads 1 once earned.
#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/render/Texture.h"

namespace sb {

class AchievementItem : public Component {
public:
    std::string title;
    std::shared_ptr<Texture> icon;        // shown before the banner swaps it
    std::shared_ptr<Texture> bannerIcon;  // shown once the achievement is earned
    std::string prefKey;
    std::string description;
};

}  // namespace sb
