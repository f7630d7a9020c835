#pragma once
// A 2D texture drawn over the 3D view, in screen pixels (origin bottom left), after every camera.
//
// Placement from the object's transform and `pixelInset` (screen width W, height H):
//   x = position.x * W - localScale.x * W / 2 + pixelInset.x
//   y = position.y * H - localScale.y * H / 2 + pixelInset.y
//   width  = localScale.x * W + pixelInset.width
//   height = localScale.y * H + pixelInset.height
// so position (0.5, 0.5) with scale (1, 1) and a zero inset covers the whole screen, and scale
// (0, 0) with position (0, 0) places the inset rectangle in plain pixels. position.z orders the
// overlays: higher z draws later (on top); equal z keeps scene order.
//
// `color` multiplies the texture (a missing texture draws the colour alone); alpha blends.
// version() moves on with every change of texture, colour or inset; the transform has its own.
#include <cstdint>
#include <memory>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/render/Texture.h"

namespace sb {

class ScreenTexture : public Behaviour {
public:
    ScreenTexture() = default;
    ScreenTexture(const ScreenTexture& o) = default;

    const std::shared_ptr<Texture>& texture() const { return texture_; }
    void setTexture(std::shared_ptr<Texture> texture);
    Color color() const { return color_; }
    void setColor(const Color& color);
    Rect pixelInset() const { return pixelInset_; }
    void setPixelInset(const Rect& inset);

    // The drawn rectangle in pixels for a screen of this size (see above).
    Rect ScreenRect(int screenWidth, int screenHeight) const;
    // The same for the engine's screen (Input::screenWidth/screenHeight).
    Rect ScreenRect() const;
    float layer() const;

    uint64_t version() const { return version_; }

private:
    std::shared_ptr<Texture> texture_;
    Color color_ = Color::white();
    Rect pixelInset_;
    uint64_t version_ = 0;
};

}  // namespace sb
