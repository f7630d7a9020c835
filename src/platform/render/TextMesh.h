#pragma once
// 3D text: a block of glyph quads in the object's local xy plane, facing -z (a camera looking
// along +z reads it), drawn by the object's MeshRenderer with its material; the backend binds
// atlas() as the main texture (shader "UI/Text" or any shader that takes coverage from alpha).
//
// Units: `characterSize` is the height in local units from the font's ascender to its descender
// (one line without the gap); lines are the font's line height times `lineSpacing` apart.
// `fontSize` is the pixel size the font is baked at (resolution only, not the size on screen);
// 0 takes kDefaultFontSize, sizes outside 1..Font::kMaxPixelSize are clamped. `font` is an
// installed font file name without extension ("DejaVuSans", "DejaVuSans-Bold"). `anchor` says
// which point of the block sits at the object's origin; `alignment` places shorter lines.
//
// The font, the layout and the glyph mesh are made lazily on first use after a change and then
// kept; version() moves on with every change, so the backend re-uploads only then. A copy of the
// component (Instantiate) shares the original's immutable font, baked on the original if it was
// not yet, so all instances of a prefab share one bake; each copy builds its own mesh.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/Color.h"
#include "platform/core/Component.h"
#include "platform/core/Geometry.h"
#include "platform/render/Font.h"
#include "platform/render/Mesh.h"
#include "platform/render/Texture.h"

namespace sb {

class TextMesh : public Component {
public:
    static constexpr int kDefaultFontSize = 32;
    static constexpr const char* kDefaultFont = "DejaVuSans";

    TextMesh() = default;
    TextMesh(const TextMesh& o);

    const std::string& text() const { return text_; }
    void setText(std::string text);
    const std::string& fontName() const { return fontName_; }
    void setFontName(std::string name);
    int fontSize() const { return fontSize_; }
    void setFontSize(int size);
    float characterSize() const { return characterSize_; }
    void setCharacterSize(float size);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    TextAnchor anchor() const { return anchor_; }
    void setAnchor(TextAnchor anchor);
    TextAlignment alignment() const { return alignment_; }
    void setAlignment(TextAlignment alignment);
    Color color() const { return color_; }
    void setColor(const Color& color);

    // The baked font (a blank stand-in, with a logged error, when the file is missing).
    const std::shared_ptr<Font>& font() const;
    const std::shared_ptr<Texture>& atlas() const { return font()->atlas(); }
    // Glyph quads and the text block in local units.
    const Font::TextLayout& layout() const;
    // The text block in the local xy plane (see Font::TextLayout::bounds).
    Rect bounds() const { return layout().bounds; }
    // Four vertices per glyph (positions at z 0, normals -z, atlas uvs, `color` per vertex), two
    // triangles each facing -z.
    const std::shared_ptr<Mesh>& mesh() const;

    uint64_t version() const { return version_; }

private:
    void Changed(bool relayout);

    std::string text_;
    std::string fontName_ = kDefaultFont;
    int fontSize_ = 0;
    float characterSize_ = 1.0f;
    float lineSpacing_ = 1.0f;
    TextAnchor anchor_ = TextAnchor::UpperLeft;
    TextAlignment alignment_ = TextAlignment::Left;
    Color color_ = Color::white();
    uint64_t version_ = 0;

    // Lazily made from the values above.
    mutable std::shared_ptr<Font> font_;
    mutable Font::TextLayout layout_;
    mutable bool layoutValid_ = false;
    mutable std::shared_ptr<Mesh> mesh_;
    mutable bool meshValid_ = false;
};

}  // namespace sb
