#pragma once
// A PNG saved by the desktop build's --screenshot, read back for the desktop tests.
#include <stb/stb_image.h>

#include <cmath>
#include <cstddef>
#include <filesystem>

namespace sb {

struct Rgb {
    int r, g, b;
};

class Picture {
public:
    explicit Picture(const std::filesystem::path& file) {
        pixels_ = stbi_load(file.string().c_str(), &width_, &height_, &channels_, 3);
    }
    ~Picture() { stbi_image_free(pixels_); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;

    bool loaded() const { return pixels_ != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }
    // x from the left, y from the bottom (engine screen pixels).
    Rgb At(int x, int y) const {
        const unsigned char* p = pixels_ + (static_cast<size_t>(height_ - 1 - y) * width_ + x) * 3;
        return {p[0], p[1], p[2]};
    }
    // Where the Picture scene's camera (at z = -10, 60° vertical field of view, looking along
    // +z) shows the world point (x, y, z).
    Rgb AtWorld(float x, float y, float z) const {
        const float halfHeight = std::tan(30.0f * 3.14159265f / 180.0f) * (z + 10.0f);
        const float halfWidth = halfHeight * width_ / height_;
        return At(static_cast<int>((0.5f + 0.5f * x / halfWidth) * width_),
                  static_cast<int>((0.5f + 0.5f * y / halfHeight) * height_));
    }

private:
    unsigned char* pixels_ = nullptr;
    int width_ = 0, height_ = 0, channels_ = 0;
};

}  // namespace sb
