#pragma once
// Triangle mesh data for the renderers. No GL here: the desktop backend uploads a mesh and
// re-uploads it whenever `version()` has changed since its last upload.
//
// Front faces: in this left-handed, y-up world a triangle (a, b, c) faces the side its normal
// Cross(b - a, c - a) points to; seen from that side its corners run clockwise. Vertex normals of
// every built-in mesh agree with this. The desktop backend culls the other side (clockwise front
// faces after its left-handed projection) and swaps the front side for objects whose world scale
// has a negative determinant.
//
// Vertex attributes (normals, uvs, colours) are either empty or hold one entry per vertex. Texture
// coordinate (0, 0) is the lower-left corner of a texture. Meshes are shared through
// std::shared_ptr; a renderer that changes its mesh owns its own copy.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"
#include "platform/core/Vector2.h"
#include "platform/core/Vector3.h"

namespace sb {

class Mesh {
public:
    // Axis-aligned box around all vertices, in the mesh's local units; zero for an empty mesh.
    struct Bounds {
        Vector3 min;
        Vector3 max;
        Vector3 center() const { return (min + max) * 0.5f; }
        Vector3 size() const { return max - min; }
        bool operator==(const Bounds&) const = default;
    };

    explicit Mesh(std::string name = {}) : name_(std::move(name)) {}

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    const std::vector<Vector3>& vertices() const { return vertices_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    const std::vector<Vector2>& uvs() const { return uvs_; }
    const std::vector<Color32>& colors() const { return colors_; }
    const std::vector<uint32_t>& triangles() const { return triangles_; }
    size_t vertexCount() const { return vertices_.size(); }
    size_t triangleCount() const { return triangles_.size() / 3; }
    const Bounds& bounds() const { return bounds_; }
    // Bumped by every change; starts at 0 for an empty mesh.
    uint64_t version() const { return version_; }

    // Replaces the positions and recomputes the bounds. When the vertex count changes, the other
    // attributes and the triangles no longer fit and are dropped; set them again afterwards.
    void SetVertices(std::vector<Vector3> vertices);
    // The following throw std::invalid_argument unless given one entry per vertex (or none).
    void SetNormals(std::vector<Vector3> normals);
    void SetUVs(std::vector<Vector2> uvs);
    void SetColors(std::vector<Color32> colors);
    void SetColors(const std::vector<Color>& colors);
    // Three indices per triangle, each below vertexCount(); throws std::invalid_argument otherwise.
    void SetTriangles(std::vector<uint32_t> triangles);
    void Clear();
    void RecalculateBounds();

private:
    void CheckAttributeSize(size_t size, const char* what) const;

    std::string name_;
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<Color32> colors_;
    std::vector<uint32_t> triangles_;
    Bounds bounds_;
    uint64_t version_ = 0;
};

}  // namespace sb
