#pragma once
// Holds the mesh that the object's MeshRenderer draws. Meshes are shared (a copied component
// shares the mesh with its original); whoever changes a mesh's data gives the filter its own mesh
// first. version() moves on when another mesh is assigned; the mesh's own version() covers
// changes of its data.
#include <cstdint>
#include <memory>

#include "platform/core/Component.h"
#include "platform/render/Mesh.h"

namespace sb {

class MeshFilter : public Component {
public:
    MeshFilter() = default;
    MeshFilter(const MeshFilter& o) : Component(o), mesh_(o.mesh_) {}

    const std::shared_ptr<Mesh>& mesh() const { return mesh_; }
    void setMesh(std::shared_ptr<Mesh> mesh);

    uint64_t version() const { return version_; }

private:
    std::shared_ptr<Mesh> mesh_;
    uint64_t version_ = 0;
};

}  // namespace sb
