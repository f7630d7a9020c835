/*
 * Registers the achievement item's texts and textures as named fields, with no Start or Update
 * hook because the item only holds data.
 */
#include "progression/AchievementItem.h"

#include "platform/content/AssetTraits.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

SB_REGISTER_COMPONENT(AchievementItem) {
    t.Field("title", &AchievementItem::title);
    t.Field("icon", &AchievementItem::icon);
    t.Field("bannerIcon", &AchievementItem::bannerIcon);
    t.Field("prefKey", &AchievementItem::prefKey);
    t.Field("description", &AchievementItem::description);
}

}  // namespace sb
