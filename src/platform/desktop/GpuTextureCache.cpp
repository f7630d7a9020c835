/*
 * Maps textures to GL texture names. Get finds the entry by address and calls Upload when the
 * entry is new, has another owner or another version; a null texture gets the white one, which is
 * made on first request. The white texture lives outside entries_, so Sweep leaves it alone and
 * neither size() nor uploadCount() includes it.
 */
#include "platform/desktop/GpuTextureCache.h"

#include "platform/render/Texture.h"

static_assert(sizeof(sb::Color32) == 4, "texture pixels upload as packed RGBA bytes");

namespace sb {

namespace {

bool SameOwner(const std::weak_ptr<Texture>& a, const std::shared_ptr<Texture>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

GpuTextureCache::~GpuTextureCache() {
    Clear();
}

void GpuTextureCache::Clear() {
    for (auto& [key, entry] : entries_)
        glDeleteTextures(1, &entry.id);
    entries_.clear();
    // Resetting the name to 0 lets white() build the texture again after a Clear.
    if (white_) glDeleteTextures(1, &white_);
    white_ = 0;
}

GLuint GpuTextureCache::white() {
    if (!white_) {
        glGenTextures(1, &white_);
        glBindTexture(GL_TEXTURE_2D, white_);
        const unsigned char pixel[4] = {255, 255, 255, 255};
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        // GL's default minifying filter reads mipmaps, and with only level 0 present the texture
        // would be incomplete.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    }
    return white_;
}

GLuint GpuTextureCache::Get(const std::shared_ptr<Texture>& texture) {
    if (!texture) return white();
    auto [it, added] = entries_.try_emplace(texture.get());
    Entry& e = it->second;
    if (added || !SameOwner(e.texture, texture) || e.version != texture->version()) {
        e.texture = texture;
        e.version = texture->version();
        // A changed texture keeps its GL name; only the contents and parameters are replaced.
        if (!e.id) glGenTextures(1, &e.id);
        Upload(*texture, e.id);
    }
    return e.id;
}

void GpuTextureCache::Sweep() {
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.texture.expired()) {
            glDeleteTextures(1, &it->second.id);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

void GpuTextureCache::Upload(const Texture& texture, GLuint id) {
    ++uploads_;
    glBindTexture(GL_TEXTURE_2D, id);
    // Rows of 4-byte pixels are multiples of 4 at any width (3 pixels take 12 bytes), so no
    // padding is expected.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // Pixel rows run upwards from the bottom row, as GL expects them.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, texture.width(), texture.height(), 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, texture.pixels().data());
    const bool point = texture.filterMode() == FilterMode::Point;
    // Mipmaps are built from level 0, so this has to follow glTexImage2D. Point filtering reads
    // level 0 alone and needs none.
    if (!point) glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    point ? GL_NEAREST : GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, point ? GL_NEAREST : GL_LINEAR);
    const GLint wrap = texture.wrapMode() == TextureWrap::Clamp ? GL_CLAMP_TO_EDGE : GL_REPEAT;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
}

}  // namespace sb
