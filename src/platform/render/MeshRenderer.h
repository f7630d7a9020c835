#pragma once
// Draws the mesh of the object's MeshFilter, or the glyph mesh of its TextMesh when it has no
// filter, with one material per submesh slot (the built-in meshes have one).
#include "platform/render/Renderer.h"

namespace sb {

class Mesh;

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;
    MeshRenderer(const MeshRenderer& o) = default;

    // The mesh drawn now: the MeshFilter's, else the TextMesh's, else null.
    const Mesh* drawMesh() const;
    Bounds bounds() const override;
};

}  // namespace sb
