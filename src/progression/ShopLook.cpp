/*
 * Helpers that change or read one renderer, collider or text property of an object reached through
 * its transform, so that shop code can pass handles that may be empty.
 */
#include "progression/ShopLook.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"

namespace sb {

void ShopLook::SetFloat(Transform* target, std::string_view property, float value) {
    if (!target) return;
    if (Renderer* renderer = target->gameObject().GetComponent<Renderer>())
        renderer->material()->SetFloat(property, value);
}

// The fallback covers a null target and a missing renderer; with a renderer present, the
// material's own answer is returned as it is.
float ShopLook::GetFloat(Transform* target, std::string_view property, float fallback) {
    if (!target) return fallback;
    Renderer* renderer = target->gameObject().GetComponent<Renderer>();
    return renderer ? renderer->material()->GetFloat(property) : fallback;
}

void ShopLook::Show(Transform* target, bool on, bool withCollider) {
    if (!target) return;
    if (Renderer* renderer = target->gameObject().GetComponent<Renderer>())
        renderer->setEnabled(on);
    // The shop's buttons need the collider switched too: hiding the renderer alone would leave an
    // invisible button with an enabled collider.
    if (!withCollider) return;
    if (Collider* collider = target->gameObject().GetComponent<Collider>())
        collider->setEnabled(on);
}

bool ShopLook::Shown(Transform* target) {
    const Renderer* renderer = target ? target->gameObject().GetComponent<Renderer>() : nullptr;
    return renderer && renderer->enabled();
}

void ShopLook::SetText(Transform* target, std::string_view text) {
    if (!target) return;
    if (TextMesh* mesh = target->gameObject().GetComponent<TextMesh>())
        mesh->setText(std::string(text));
}

}  // namespace sb
