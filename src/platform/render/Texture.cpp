/*
 * Keeps an image as one flat vector, bottom row first, whose length is fixed at width * height by
 * the constructor. The setters defined here raise the version after storing their change, which
 * tells a renderer that its uploaded copy is stale; a write outside the image changes neither.
 */
#include "platform/render/Texture.h"

#include <stdexcept>

#include <fmt/format.h>

namespace sb {

Texture::Texture(std::string name, int width, int height)
    : name_(std::move(name)), width_(width), height_(height) {
    if (width < 1 || height < 1 || width > kMaxSize || height > kMaxSize) {
        throw std::invalid_argument(fmt::format("Texture '{}': size {}x{} is outside 1..{}", name_,
                                                width, height, kMaxSize));
    }
    pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height), Color32(0, 0, 0, 0));
}

void Texture::SetFilterMode(FilterMode mode) {
    filter_ = mode;
    ++version_;
}

void Texture::SetWrapMode(TextureWrap mode) {
    wrap_ = mode;
    ++version_;
}

void Texture::SetPixels(std::vector<Color32> pixels) {
    // Checked before the move, so a refused call leaves the pixels and the version as they were.
    if (pixels.size() != pixels_.size()) {
        throw std::invalid_argument(fmt::format("Texture '{}': {} pixels for {}x{}", name_,
                                                pixels.size(), width_, height_));
    }
    pixels_ = std::move(pixels);
    ++version_;
}

Color32 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32(0, 0, 0, 0);
    // In an image 4 wide, pixel (1, 2) is at index 2 * 4 + 1 = 9.
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::SetPixel(int x, int y, const Color32& color) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = color;
    ++version_;
}

}  // namespace sb
