/*
 * Computes where an overlay texture lands on the screen from its transform and pixel inset, and
 * counts changes to what is drawn. The rectangle is worked out afresh on each call, so moving the
 * object needs no invalidation here.
 */
#include "platform/render/ScreenTexture.h"

#include "platform/content/AssetTraits.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

namespace sb {

void ScreenTexture::setTexture(std::shared_ptr<Texture> texture) {
    texture_ = std::move(texture);
    // Counts every assignment, even one of the same texture, as the other two setters do.
    ++version_;
}

void ScreenTexture::setColor(const Color& color) {
    color_ = color;
    ++version_;
}

void ScreenTexture::setPixelInset(const Rect& inset) {
    pixelInset_ = inset;
    ++version_;
}

Rect ScreenTexture::ScreenRect(int screenWidth, int screenHeight) const {
    const auto w = static_cast<float>(screenWidth), h = static_cast<float>(screenHeight);
    Vector3 p = transform().position();
    Vector3 s = transform().localScale();
    // On an 800 x 600 screen, position (0.5, 0.5), scale (0.5, 0.5) and a zero inset give x 400 -
    // 200 = 200, y 300 - 150 = 150, width 400 and height 300.
    return {p.x * w - s.x * w * 0.5f + pixelInset_.x, p.y * h - s.y * h * 0.5f + pixelInset_.y,
            s.x * w + pixelInset_.width, s.y * h + pixelInset_.height};
}

Rect ScreenTexture::ScreenRect() const {
    return ScreenRect(input().screenWidth(), input().screenHeight());
}

float ScreenTexture::layer() const {
    return transform().position().z;
}

SB_REGISTER_COMPONENT(ScreenTexture) {
    t.Property("texture", &ScreenTexture::texture, &ScreenTexture::setTexture);
    t.Property("color", &ScreenTexture::color, &ScreenTexture::setColor);
    t.Property("pixelInset", &ScreenTexture::pixelInset, &ScreenTexture::setPixelInset);
}

}  // namespace sb
