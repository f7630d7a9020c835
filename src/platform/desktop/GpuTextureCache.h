#pragma once
// GPU copies of textures, uploaded on first use and again only when the texture's version() has
// moved on (pixels, filter or wrap changed). Entries hold the texture weakly; Sweep() frees the
// GL textures of textures that are gone. Also owns a 1 × 1 white texture for materials without
// _MainTex. Needs the GL context current for every call, destruction included.
#include <epoxy/gl.h>

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace sb {

class Texture;

class GpuTextureCache {
public:
    GpuTextureCache() = default;
    ~GpuTextureCache();
    GpuTextureCache(const GpuTextureCache&) = delete;
    GpuTextureCache& operator=(const GpuTextureCache&) = delete;

    // The GL texture for `texture`; the white texture for null.
    GLuint Get(const std::shared_ptr<Texture>& texture);
    GLuint white();
    void Sweep();
    // Frees every GL texture.
    void Clear();
    size_t size() const { return entries_.size(); }
    uint64_t uploadCount() const { return uploads_; }

private:
    struct Entry {
        std::weak_ptr<Texture> texture;
        uint64_t version = 0;
        GLuint id = 0;
    };
    void Upload(const Texture& texture, GLuint id);

    std::unordered_map<const Texture*, Entry> entries_;
    GLuint white_ = 0;
    uint64_t uploads_ = 0;
};

}  // namespace sb
