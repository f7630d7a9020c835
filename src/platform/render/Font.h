#pragma once
// A TrueType font baked into a glyph atlas at one pixel size, and text layout over it. Used for
// bounds in the headless build and for drawing in the desktop build.
//
// Pixel size is the height from the font's ascender to its descender. Baked: ASCII 32..126,
// Latin-1 160..255 (é, ×, ...) and a few more symbols (dashes, quotes, bullet, ellipsis, euro,
// arrows, √). A missing codepoint lays out as '?'.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Geometry.h"
#include "platform/core/Log.h"
#include "platform/core/Vector2.h"
#include "platform/render/Texture.h"

namespace sb {

// Which point of the text block sits at the layout origin.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// How lines shorter than the widest line sit inside the block.
enum class TextAlignment { Left, Center, Right };

class Font {
public:
    static constexpr const char* kFontDirectory = "/usr/share/fonts/truetype/dejavu/";
    static constexpr const char* kDefaultPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    static constexpr const char* kBoldPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    static constexpr int kMaxPixelSize = 256;

    // One baked glyph. Ink box relative to the pen on the baseline, in pixels, y up.
    struct Glyph {
        Vector2 min, max;
        Vector2 uvMin, uvMax;  // in the atlas
        float advance = 0;
        bool hasInk() const { return max.x > min.x && max.y > min.y; }
    };
    // One drawn glyph of a layout: local position box (y up) and its atlas uvs.
    struct Quad {
        Vector2 min, max;
        Vector2 uvMin, uvMax;
    };
    struct TextLayout {
        std::vector<Quad> quads;
        // The text block: widest line's advance by the lines' height (first line's ascender to
        // last line's descender), after the anchor shift; does not depend on glyph shapes.
        Rect bounds;
        int lineCount = 0;
    };

    // Loads the font file at `path` and bakes it at `pixelSize` (1..kMaxPixelSize, else
    // std::invalid_argument). A missing or unreadable file is logged as an error on `log` and gives
    // a blank font: no ink, every character half a pixel size wide, so layout still has bounds.
    static std::shared_ptr<Font> Load(const std::string& path, int pixelSize, Log& log);
    // The path of an installed font by file name without extension ("DejaVuSans-Bold").
    static std::string PathForName(std::string_view name);

    const std::string& path() const { return path_; }
    int pixelSize() const { return pixelSize_; }
    // False for the blank stand-in of a font that failed to load.
    bool loaded() const { return loaded_; }
    // In pixels, y up: ascent above the baseline, descent below it (negative).
    float ascent() const { return ascent_; }
    float descent() const { return descent_; }
    float lineGap() const { return lineGap_; }
    float lineHeight() const { return ascent_ - descent_ + lineGap_; }
    // White glyphs, coverage in alpha; bilinear, clamped.
    const std::shared_ptr<Texture>& atlas() const { return atlas_; }
    const Glyph* FindGlyph(char32_t codepoint) const;

    // Lays out UTF-8 `text`, '\n' starting a new line. `characterSize` is the size in local units
    // of one pixel-size (so characterSize == pixelSize() gives pixels); lines are lineHeight() *
    // lineSpacing apart.
    TextLayout Layout(std::string_view text, float characterSize, float lineSpacing,
                      TextAnchor anchor, TextAlignment alignment) const;

private:
    Font(std::string path, int pixelSize);
    void MakeBlank();
    bool Bake(const std::vector<unsigned char>& data, std::string& error);

    std::string path_;
    int pixelSize_;
    bool loaded_ = false;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    std::shared_ptr<Texture> atlas_;
    std::unordered_map<char32_t, Glyph> glyphs_;
};

}  // namespace sb
