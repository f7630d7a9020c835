#pragma once
// An RGBA8 image for the renderers. No GL here: the desktop backend uploads a texture and
// re-uploads it whenever `version()` has changed since its last upload.
//
// Pixel (0, 0) is the lower-left corner; rows run upwards, so texture coordinate (u, v) maps to
// pixel (u * width, v * height). Textures are shared through std::shared_ptr.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Color.h"

namespace sb {

enum class FilterMode { Point, Bilinear };
enum class TextureWrap { Repeat, Clamp };

class Texture {
public:
    static constexpr int kMaxSize = 2048;

    // A width x height texture of transparent black. Throws std::invalid_argument unless both
    // sizes are in 1..kMaxSize.
    Texture(std::string name, int width, int height);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode() const { return filter_; }
    void SetFilterMode(FilterMode mode);
    TextureWrap wrapMode() const { return wrap_; }
    void SetWrapMode(TextureWrap mode);
    // Bumped by every change.
    uint64_t version() const { return version_; }

    // Row by row from the bottom row; width * height entries.
    const std::vector<Color32>& pixels() const { return pixels_; }
    // Throws std::invalid_argument unless given width * height pixels.
    void SetPixels(std::vector<Color32> pixels);
    // Out-of-range coordinates read transparent black and are ignored on write.
    Color32 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, const Color32& color);

private:
    std::string name_;
    int width_;
    int height_;
    FilterMode filter_ = FilterMode::Bilinear;
    TextureWrap wrap_ = TextureWrap::Repeat;
    std::vector<Color32> pixels_;
    uint64_t version_ = 0;
};

}  // namespace sb
