#pragma once
// Text drawn over the 3D view in screen pixels (origin bottom left), after every camera.
//
// The text block's `anchor` point sits at (position.x * W + pixelOffset.x,
// position.y * H + pixelOffset.y) for a screen of width W and height H, from the object's
// transform position; position.z orders overlays like ScreenTexture (higher draws later).
// `fontSize` is the pixel size from ascender to descender (0 takes kDefaultFontSize; sizes outside
// 1..Font::kMaxPixelSize are clamped); `font` is an installed font file name without extension.
// Glyphs are drawn from atlas() (coverage in alpha) tinted by `color`.
//
// The font and layout are made lazily after a change and then kept; version() moves on with
// every change. A copy of the component shares the original's immutable font (baked on the
// original if it was not yet, so all instances of a prefab share one bake).
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"
#include "platform/core/Geometry.h"
#include "platform/core/Vector2.h"
#include "platform/render/Font.h"

namespace sb {

class ScreenText : public Behaviour {
public:
    static constexpr int kDefaultFontSize = 16;
    static constexpr const char* kDefaultFont = "DejaVuSans";

    ScreenText() = default;
    ScreenText(const ScreenText& o);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    Color color() const { return color_; }
    void setColor(const Color& color);
    Vector2 pixelOffset() const { return pixelOffset_; }
    void setPixelOffset(const Vector2& offset);
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor anchor);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);

    const std::shared_ptr<Font>& font() const;
    const std::shared_ptr<Texture>& atlas() const { return font()->atlas(); }
    // Glyph quads and block in pixels relative to the anchor point.
    const Font::TextLayout& layout() const;
    // The anchor point in pixels for a screen of this size, and for the engine's screen.
    Vector2 ScreenOrigin(int screenWidth, int screenHeight) const;
    Vector2 ScreenOrigin() const;
    // The text block in screen pixels for the engine's screen.
    Rect ScreenRect() const;
    float layer() const;

    uint64_t version() const { return version_; }

private:
    void Changed(bool relayout);

    std::string text_;
    std::string fontName_ = kDefaultFont;
    int fontSize_ = 0;
    Color color_ = Color::white();
    Vector2 pixelOffset_;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    uint64_t version_ = 0;

    mutable std::shared_ptr<Font> font_;
    mutable Font::TextLayout layout_;
    mutable bool layoutValid_ = false;
};

}  // namespace sb
