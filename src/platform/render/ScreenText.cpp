/*
 * Turns a string and its font settings into positioned glyph quads on the screen. Setters record a
 * value and call Changed(), which bumps the version and, where glyph positions depend on the
 * value, marks the layout stale. Reading runs the other way: ScreenRect() asks for layout(), which
 * asks for font(), and each of those two builds its result only when the kept one is gone or
 * stale.
 */
#include "platform/render/ScreenText.h"

#include "platform/core/Mathf.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"

namespace sb {

// Calling font() here may load the font on the original as a side effect. The layout and the
// version are not copied: the new component starts with a stale layout and version 0.
ScreenText::ScreenText(const ScreenText& o)
    : Behaviour(o),
      text_(o.text_),
      fontName_(o.fontName_),
      fontSize_(o.fontSize_),
      color_(o.color_),
      pixelOffset_(o.pixelOffset_),
      anchor_(o.anchor_),
      alignment_(o.alignment_),
      // Baked once on the original (a prefab template, say) and shared by all its copies.
      font_(o.font()) {}

void ScreenText::Changed(bool relayout) {
    ++version_;
    if (relayout) layoutValid_ = false;
}

void ScreenText::setText(std::string text) {
    if (text == text_) return;
    text_ = std::move(text);
    Changed(true);
}

void ScreenText::setFontName(std::string name) {
    if (name == fontName_) return;
    fontName_ = std::move(name);
    // Name and size are what the font is loaded from, so only their setters drop it. The reset
    // releases this component's reference; copies sharing the font keep theirs.
    font_.reset();
    Changed(true);
}

void ScreenText::setFontSize(int size) {
    if (size == fontSize_) return;
    fontSize_ = size;
    font_.reset();
    Changed(true);
}

void ScreenText::setColor(const Color& color) {
    if (color == color_) return;
    color_ = color;
    Changed(false);
}

void ScreenText::setPixelOffset(const Vector2& offset) {
    if (offset == pixelOffset_) return;
    pixelOffset_ = offset;
    // The offset is added in ScreenOrigin(), after layout, so the kept quads remain correct.
    Changed(false);
}

void ScreenText::setAnchor(TextAnchor anchor) {
    if (anchor == anchor_) return;
    anchor_ = anchor;
    Changed(true);
}

void ScreenText::setAlignment(TextAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    Changed(true);
}

const std::shared_ptr<Font>& ScreenText::font() const {
    if (!font_) {
        // A size of 0 becomes 16 and a size of -5 becomes 1. fontSize_ itself keeps the value that
        // was set, so the getter still reports 0 or -5.
        int size =
            fontSize_ == 0 ? kDefaultFontSize : Mathf::Clamp(fontSize_, 1, Font::kMaxPixelSize);
        font_ = Font::Load(Font::PathForName(fontName_), size, log());
    }
    return font_;
}

const Font::TextLayout& ScreenText::layout() const {
    if (!layoutValid_) {
        const Font& f = *font();
        // Character size equal to the pixel size: the layout comes out in pixels.
        layout_ = f.Layout(text_, static_cast<float>(f.pixelSize()), 1.0f, anchor_, alignment_);
        layoutValid_ = true;
    }
    return layout_;
}

Vector2 ScreenText::ScreenOrigin(int screenWidth, int screenHeight) const {
    // With position (0.5, 1), an 800 x 600 screen and an offset of (10, -20), the anchor lands at
    // (410, 580).
    Vector3 p = transform().position();
    return {p.x * static_cast<float>(screenWidth) + pixelOffset_.x,
            p.y * static_cast<float>(screenHeight) + pixelOffset_.y};
}

Vector2 ScreenText::ScreenOrigin() const {
    return ScreenOrigin(input().screenWidth(), input().screenHeight());
}

Rect ScreenText::ScreenRect() const {
    Rect b = layout().bounds;
    Vector2 o = ScreenOrigin();
    // The layout bounds are relative to the anchor point, so moving them by the origin is enough;
    // the size is already in pixels.
    return {b.x + o.x, b.y + o.y, b.width, b.height};
}

float ScreenText::layer() const {
    return transform().position().z;
}

SB_REGISTER_COMPONENT(ScreenText) {
    t.Property("text", &ScreenText::text, &ScreenText::setText);
    t.Property("font", &ScreenText::fontName, &ScreenText::setFontName);
    t.Property("fontSize", &ScreenText::fontSize, &ScreenText::setFontSize);
    t.Property("color", &ScreenText::color, &ScreenText::setColor);
    t.Property("pixelOffset", &ScreenText::pixelOffset, &ScreenText::setPixelOffset);
    t.Property("anchor", &ScreenText::anchor, &ScreenText::setAnchor);
    t.Property("alignment", &ScreenText::alignment, &ScreenText::setAlignment);
}

}  // namespace sb
