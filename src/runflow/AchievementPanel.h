#pragma once
// Writes one achievement into a panel or list row: the 3D texts of the children
// AchievementTitleChild and AchievementDescriptionChild and the texture TexturePropertyB of the
// own material of AchievementIconChild's renderer. A missing child, text or renderer is skipped
// with a warning naming the panel, so a damaged prefab shows what it can.
#include <memory>
#include <string>

namespace sb {

class AchievementItem;
class Texture;
class Transform;

struct AchievementPanel {
    static void Show(Transform& panel, const AchievementItem& item,
                     const std::shared_ptr<Texture>& icon);
};

}  // namespace sb
