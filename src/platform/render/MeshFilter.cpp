/*
 * Swaps the shared mesh and exposes it as a registered property that uses the same accessors.
 */
#include "platform/render/MeshFilter.h"

#include "platform/content/AssetTraits.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

void MeshFilter::setMesh(std::shared_ptr<Mesh> mesh) {
    // Reassigning the same pointer leaves version_ alone.
    if (mesh == mesh_) return;
    mesh_ = std::move(mesh);
    ++version_;
}

SB_REGISTER_COMPONENT(MeshFilter) {
    t.Property("mesh", &MeshFilter::mesh, &MeshFilter::setMesh);
}

}  // namespace sb
