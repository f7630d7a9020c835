#pragma once
// GPU copies of meshes: one vertex array per mesh, uploaded on first use and again only when the
// mesh's version() has moved on. Entries hold the mesh weakly; Sweep() frees the buffers of
// meshes that are gone. Needs the GL context current for every call, destruction included.
//
// Vertex layout: Vertex below. Missing attributes are filled with normal (0, 0, -1), uv (0, 0) and
// white.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace sb {

class Mesh;

class GpuMeshCache {
public:
    // One vertex as the GPU reads it (also used for geometry streamed each frame).
    struct Vertex {
        float position[3];
        float normal[3];
        float uv[2];
        unsigned char color[4];
    };
    static_assert(sizeof(Vertex) == 36);

    // Points the fixed attribute locations of the bound vertex array at the bound buffer of
    // Vertex records.
    static void SetUpAttributes();

    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
    };

    GpuMeshCache() = default;
    ~GpuMeshCache();
    GpuMeshCache(const GpuMeshCache&) = delete;
    GpuMeshCache& operator=(const GpuMeshCache&) = delete;

    // The uploaded mesh, or null for a null or empty mesh.
    const GpuMesh* Get(const std::shared_ptr<Mesh>& mesh);
    void Sweep();
    // Frees every GL buffer.
    void Clear();
    size_t size() const { return entries_.size(); }
    uint64_t uploadCount() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<Mesh> mesh;
        uint64_t version = 0;
        GpuMesh gpu;
    };
    void Upload(const Mesh& mesh, GpuMesh& gpu);
    static void Free(GpuMesh& gpu);

    std::unordered_map<const Mesh*, Entry> entries_;
    std::vector<Vertex> staging_;  // kept between uploads
    uint64_t uploads_ = 0;
};

}  // namespace sb
