#include "frontend/TapHighlight.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "shared/Identifiers.h"

namespace sb {

void TapHighlight::ToggleHighlight() {
    Renderer* renderer = GetComponent<Renderer>();
    if (!renderer) {
        log().Warning("{}: TapHighlight without a renderer", gameObject().name);
        return;
    }
    // The main colour tints what the shader draws; the renderer's own material copy, so only
    // this item changes.
    renderer->material()->SetColor(ids::ColorPropertyA, highlighted ? kPlain : kHighlighted);
    highlighted = !highlighted;
}

SB_REGISTER_COMPONENT(TapHighlight) {
    t.Field("highlighted", &TapHighlight::highlighted);
    t.Method("ToggleHighlight", &TapHighlight::ToggleHighlight);
}

}  // namespace sb
