/*
 * Fills the parts of a panel independently: each child is looked up with the component it needs,
 * and a failed lookup costs only that part, which keeps its previous content.
 */
#include "runflow/AchievementPanel.h"

#include <string_view>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "progression/AchievementItem.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

// Returns null both for a missing child and for a child without a T, with one warning for either,
// so callers need only a null test.
template <typename T>
T* ChildComponent(Transform& panel, std::string_view child) {
    Transform* found = panel.Find(child);
    T* component = found ? found->gameObject().GetComponent<T>() : nullptr;
    if (!component) {
        panel.gameObject().engine().log().Warning("{}: no {} with its component; not shown",
                                                  panel.gameObject().path(), child);
    }
    return component;
}

}  // namespace

void AchievementPanel::Show(Transform& panel, const AchievementItem& item,
                            const std::shared_ptr<Texture>& icon) {
    if (auto* title = ChildComponent<TextMesh>(panel, ids::AchievementTitleChild))
        title->setText(item.title);
    if (auto* description = ChildComponent<TextMesh>(panel, ids::AchievementDescriptionChild))
        description->setText(item.description);
    // The caller picks the icon, so earned and unearned pictures are not told apart here.
    if (auto* renderer = ChildComponent<Renderer>(panel, ids::AchievementIconChild))
        renderer->material()->SetTexture(ids::TexturePropertyB, icon);
}

}  // namespace sb
