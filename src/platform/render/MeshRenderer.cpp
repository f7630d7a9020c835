/*
 * Picks the mesh to draw from the object's sibling components on each call, and derives the
 * world-space box from that choice.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/RenderBounds.h"
#include "platform/render/TextMesh.h"

namespace sb {

const Mesh* MeshRenderer::drawMesh() const {
    // A filter wins even when its mesh is null; the TextMesh is then not consulted.
    if (const auto* filter = GetComponent<MeshFilter>()) return filter->mesh().get();
    if (const auto* text = GetComponent<TextMesh>()) return text->mesh().get();
    return nullptr;
}

Renderer::Bounds MeshRenderer::bounds() const {
    const Mesh* mesh = drawMesh();
    if (!mesh) {
        // With nothing to draw, the box shrinks to a point.
        Vector3 p = transform().position();
        return {p, p};
    }
    return RenderBounds::Transformed(mesh->bounds(), transform().localToWorldMatrix());
}

SB_REGISTER_COMPONENT(MeshRenderer) {
    t.Base<Renderer>();
}

}  // namespace sb
