/*
 * Keeps interleaved GPU copies of meshes. Get looks a mesh up by address; when the entry is new,
 * has another owner or another version, Upload converts the mesh through the shared staging_ array
 * and refills the entry's GL objects. Clear and Sweep pass entries to Free before erasing them,
 * because destroying an Entry releases no GL names.
 */
#include "platform/desktop/GpuMeshCache.h"

#include <cstddef>

#include "platform/desktop/GlProgram.h"
#include "platform/render/Mesh.h"

namespace sb {

namespace {

// Compares control blocks, which works even after a has expired. The weak_ptr keeps its control
// block allocated, so a new mesh at the same address cannot share it.
bool SameOwner(const std::weak_ptr<Mesh>& a, const std::shared_ptr<Mesh>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

// Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so both bindings
// must be in place first. The byte offsets come to 0, 12, 24 and 32 in a 36-byte stride.
void GpuMeshCache::SetUpAttributes() {
    constexpr GLsizei kStride = sizeof(Vertex);
    auto at = [](size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(GlProgram::kPosition);
    glVertexAttribPointer(GlProgram::kPosition, 3, GL_FLOAT, GL_FALSE, kStride,
                          at(offsetof(Vertex, position)));
    glEnableVertexAttribArray(GlProgram::kNormal);
    glVertexAttribPointer(GlProgram::kNormal, 3, GL_FLOAT, GL_FALSE, kStride,
                          at(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(GlProgram::kUv);
    glVertexAttribPointer(GlProgram::kUv, 2, GL_FLOAT, GL_FALSE, kStride, at(offsetof(Vertex, uv)));
    glEnableVertexAttribArray(GlProgram::kColor);
    glVertexAttribPointer(GlProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, kStride,
                          at(offsetof(Vertex, color)));
}

GpuMeshCache::~GpuMeshCache() {
    Clear();
}

void GpuMeshCache::Clear() {
    for (auto& [key, entry] : entries_)
        Free(entry.gpu);
    entries_.clear();
}

void GpuMeshCache::Free(GpuMesh& gpu) {
    if (gpu.vertexArray) glDeleteVertexArrays(1, &gpu.vertexArray);
    if (gpu.vertexBuffer) glDeleteBuffers(1, &gpu.vertexBuffer);
    if (gpu.indexBuffer) glDeleteBuffers(1, &gpu.indexBuffer);
    // Zeroed names make a second Free harmless and tell Upload to generate new objects.
    gpu = {};
}

const GpuMeshCache::GpuMesh* GpuMeshCache::Get(const std::shared_ptr<Mesh>& mesh) {
    if (!mesh || mesh->triangles().empty()) return nullptr;
    auto [it, added] = entries_.try_emplace(mesh.get());
    Entry& e = it->second;
    // A new mesh at the address of one that is gone is a different mesh.
    if (added || !SameOwner(e.mesh, mesh) || e.version != mesh->version()) {
        e.mesh = mesh;
        e.version = mesh->version();
        Upload(*mesh, e.gpu);
    }
    // Map elements stay put on a rehash, so the pointer holds until Sweep or Clear erases this
    // entry.
    return &e.gpu;
}

void GpuMeshCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.mesh.expired()) {
            Free(it->second.gpu);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuMeshCache::Upload(const Mesh& mesh, GpuMesh& gpu) {
    ++uploads_;
    if (!gpu.vertexArray) {
        glGenVertexArrays(1, &gpu.vertexArray);
        glGenBuffers(1, &gpu.vertexBuffer);
        glGenBuffers(1, &gpu.indexBuffer);
        glBindVertexArray(gpu.vertexArray);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, gpu.indexBuffer);
        SetUpAttributes();
    } else {
        glBindVertexArray(gpu.vertexArray);
        // Binding the vertex array brings back its index buffer but not GL_ARRAY_BUFFER, which is
        // not part of its state.
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertexBuffer);
    }

    const size_t n = mesh.vertexCount();
    // A non-empty attribute array is read at every vertex index, so it needs at least n elements.
    const bool hasNormals = !mesh.normals().empty();
    const bool hasUvs = !mesh.uvs().empty();
    const bool hasColors = !mesh.colors().empty();
    staging_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Vector3& p = mesh.vertices()[i];
        Vector3 nrm = hasNormals ? mesh.normals()[i] : Vector3(0, 0, -1);
        Vector2 uv = hasUvs ? mesh.uvs()[i] : Vector2(0, 0);
        Color32 c = hasColors ? mesh.colors()[i] : Color32(255, 255, 255, 255);
        staging_[i] = {{p.x, p.y, p.z}, {nrm.x, nrm.y, nrm.z}, {uv.x, uv.y}, {c.r, c.g, c.b, c.a}};
    }
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(n * sizeof(Vertex)), staging_.data(),
                 GL_STATIC_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh.triangles().size() * sizeof(uint32_t)),
                 mesh.triangles().data(), GL_STATIC_DRAW);
    // Counts indices, not triangles: two triangles give 6.
    gpu.indexCount = static_cast<GLsizei>(mesh.triangles().size());
    glBindVertexArray(0);
}

}  // namespace sb
