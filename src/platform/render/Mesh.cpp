/*
 * Stores mesh data and checks it against the current vertex count. Positions must go in first,
 * because attributes and indices are measured against the vertices held at that moment. A rejected
 * call throws before anything is assigned, so the old data and version stay. Each setter that
 * succeeds raises version_, which tells the backend to upload again.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <stdexcept>

#include <fmt/format.h>

namespace sb {

void Mesh::SetVertices(std::vector<Vector3> vertices) {
    // Replacing 4 positions with 4 others keeps normals, uvs, colours and triangles as they are;
    // normals are not recomputed.
    if (vertices.size() != vertices_.size()) {
        normals_.clear();
        uvs_.clear();
        colors_.clear();
        triangles_.clear();
    }
    vertices_ = std::move(vertices);
    // Also raises version_, so there is no increment here.
    RecalculateBounds();
}

void Mesh::CheckAttributeSize(size_t size, const char* what) const {
    // Size 0 passes, which lets a caller remove an attribute.
    if (size != 0 && size != vertices_.size()) {
        throw std::invalid_argument(
            fmt::format("Mesh '{}': {} {} for {} vertices", name_, size, what, vertices_.size()));
    }
}

void Mesh::SetNormals(std::vector<Vector3> normals) {
    CheckAttributeSize(normals.size(), "normals");
    normals_ = std::move(normals);
    ++version_;
}

void Mesh::SetUVs(std::vector<Vector2> uvs) {
    CheckAttributeSize(uvs.size(), "uvs");
    uvs_ = std::move(uvs);
    ++version_;
}

void Mesh::SetColors(std::vector<Color32> colors) {
    CheckAttributeSize(colors.size(), "colours");
    colors_ = std::move(colors);
    ++version_;
}

void Mesh::SetColors(const std::vector<Color>& colors) {
    std::vector<Color32> packed(colors.size());
    std::transform(colors.begin(), colors.end(), packed.begin(), Color32::FromColor);
    SetColors(std::move(packed));
}

void Mesh::SetTriangles(std::vector<uint32_t> triangles) {
    // 7 indices leave a remainder of 1 and throw; an empty list passes and removes the triangles.
    if (triangles.size() % 3 != 0) {
        throw std::invalid_argument(fmt::format(
            "Mesh '{}': {} indices is not a whole number of triangles", name_, triangles.size()));
    }
    for (uint32_t index : triangles) {
        if (index >= vertices_.size()) {
            throw std::invalid_argument(fmt::format(
                "Mesh '{}': index {} out of range ({} vertices)", name_, index, vertices_.size()));
        }
    }
    triangles_ = std::move(triangles);
    ++version_;
}

void Mesh::Clear() {
    vertices_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    triangles_.clear();
    bounds_ = {};
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = {};
    } else {
        // Starting from a real vertex keeps the origin out of the box when the mesh lies away from
        // it.
        bounds_ = {vertices_.front(), vertices_.front()};
        for (const Vector3& v : vertices_) {
            bounds_.min = Vector3::Min(bounds_.min, v);
            bounds_.max = Vector3::Max(bounds_.max, v);
        }
    }
    ++version_;
}

}  // namespace sb
