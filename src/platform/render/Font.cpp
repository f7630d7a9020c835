#include "platform/render/Font.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include <fmt/format.h>
#include <stb/stb_truetype.h>  // implementation provided by the installed libstb

namespace sb {

namespace {

// Gives 95 + 96 + 14 = 205 codepoints. Bake relies on the order staying fixed, since entry i of
// its packed data describes entry i here.
std::vector<int> BakedCodepoints() {
    std::vector<int> cps;
    for (int c = 32; c <= 126; ++c)
        cps.push_back(c);
    for (int c = 160; c <= 255; ++c)
        cps.push_back(c);
    for (int c : {0x2013, 0x2014, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2026, 0x20AC, 0x2190,
                  0x2191, 0x2192, 0x2193, 0x221A}) {
        cps.push_back(c);
    }
    return cps;
}

// Decodes UTF-8; a malformed sequence gives U+FFFD for its first byte.
std::vector<char32_t> DecodeUtf8(std::string_view s) {
    std::vector<char32_t> out;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits tell how many continuation bytes follow. A stray continuation
        // byte such as 0x80 matches no pattern and gives -1.
        int extra = b < 0x80           ? 0
                    : (b >> 5) == 0x6  ? 1
                    : (b >> 4) == 0xE  ? 2
                    : (b >> 3) == 0x1E ? 3
                                       : -1;
        // Keeps only the payload bits of the lead byte. For é (C3 A9), 0xC3 & 0x1F is 3, and the
        // loop then makes (3 << 6) | 0x29 = 0xE9.
        char32_t cp = extra == 0   ? b
                      : extra == 1 ? (b & 0x1F)
                      : extra == 2 ? (b & 0x0F)
                                   : (b & 0x07);
        bool ok = extra >= 0;
        for (int k = 1; ok && k <= extra; ++k) {
            if (i + static_cast<size_t>(k) >= s.size()) {
                ok = false;
                break;
            }
            auto c = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
            if ((c & 0xC0) != 0x80) ok = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Steps over one byte only, so the bytes after a broken lead are decoded afresh: E2
            // followed by 'A' gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

Font::Font(std::string path, int pixelSize) : path_(std::move(path)), pixelSize_(pixelSize) {}

std::string Font::PathForName(std::string_view name) {
    return fmt::format("{}{}.ttf", kFontDirectory, name);
}

std::shared_ptr<Font> Font::Load(const std::string& path, int pixelSize, Log& log) {
    if (pixelSize < 1 || pixelSize > kMaxPixelSize) {
        throw std::invalid_argument(fmt::format("Font '{}': pixel size {} is outside 1..{}", path,
                                                pixelSize, kMaxPixelSize));
    }
    // The constructor is private, which rules out std::make_shared here.
    std::shared_ptr<Font> font(new Font(path, pixelSize));
    std::ifstream in(path, std::ios::binary);
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                    std::istreambuf_iterator<char>());
    std::string error;
    // The iterators read the stream buffer directly and leave the stream's flags alone, so this
    // catches a failed open. The next check catches a file that opened but held no bytes.
    if (!in && !in.eof()) error = "cannot read the file";
    if (data.empty() && error.empty()) error = "missing or empty file";
    if (error.empty() && font->Bake(data, error)) {
        font->loaded_ = true;
    } else {
        log.Error("Font '{}': {}; using blank glyphs", path, error);
        // Bake may have set the vertical metrics before failing; this overwrites them.
        font->MakeBlank();
    }
    return font;
}

// Ascent and descent add up to one pixel size: at 20 they are 16 and -4, so lineHeight() is 20.
// With no glyphs stored, not even '?', Layout falls back to its own blank advance.
void Font::MakeBlank() {
    glyphs_.clear();
    ascent_ = 0.8f * static_cast<float>(pixelSize_);
    descent_ = -0.2f * static_cast<float>(pixelSize_);
    lineGap_ = 0;
    atlas_ = std::make_shared<Texture>(fmt::format("{} atlas", path_), 1, 1);
    atlas_->SetWrapMode(TextureWrap::Clamp);
}

bool Font::Bake(const std::vector<unsigned char>& data, std::string& error) {
    stbtt_fontinfo info;
    int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&info, data.data(), offset)) {
        error = "not a TrueType font";
        return false;
    }
    // Maps font units to pixels so that ascender to descender spans pixelSize_. With an ascent of
    // 1500, a descent of -500 and a pixel size of 20, the scale is 0.01 and the metrics become 15
    // and -5.
    float scale = stbtt_ScaleForPixelHeight(&info, static_cast<float>(pixelSize_));
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    ascent_ = static_cast<float>(ascent) * scale;
    descent_ = static_cast<float>(descent) * scale;
    lineGap_ = static_cast<float>(gap) * scale;

    std::vector<int> codepoints = BakedCodepoints();
    std::vector<stbtt_packedchar> packed(codepoints.size());
    stbtt_pack_range range{};
    // A positive size means pixel height to stb, the same measure as the scale above, so glyph
    // boxes and line metrics agree.
    range.font_size = static_cast<float>(pixelSize_);
    // The range only borrows these two buffers, so neither vector may be resized until packing is
    // done.
    range.array_of_unicode_codepoints = codepoints.data();
    range.num_chars = static_cast<int>(codepoints.size());
    range.chardata_for_range = packed.data();

    // Grow the atlas until every glyph fits.
    int width = 128, height = 128;
    std::vector<unsigned char> bitmap;
    for (;;) {
        bitmap.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
        stbtt_pack_context pack;
        // Stride 0 means tightly packed rows. The padding of 1 keeps a pixel between glyphs, so
        // bilinear sampling at an edge does not pick up a neighbour.
        if (!stbtt_PackBegin(&pack, bitmap.data(), width, height, 0, 1, nullptr)) {
            error = "cannot start packing the atlas";
            return false;
        }
        stbtt_PackSetSkipMissingCodepoints(&pack, 1);
        int ok = stbtt_PackFontRanges(&pack, data.data(), 0, &range, 1);
        stbtt_PackEnd(&pack);
        if (ok) break;
        if (width >= Texture::kMaxSize && height >= Texture::kMaxSize) {
            error = "glyphs do not fit a 2048x2048 atlas";
            return false;
        }
        // Doubles one side at a time, width first: 128x128, 256x128, 256x256, 512x256 and so on.
        if (width <= height) {
            width *= 2;
        } else {
            height *= 2;
        }
    }

    atlas_ =
        std::make_shared<Texture>(fmt::format("{} atlas {}px", path_, pixelSize_), width, height);
    atlas_->SetWrapMode(TextureWrap::Clamp);
    std::vector<Color32> pixels(bitmap.size());
    for (int y = 0; y < height; ++y) {  // stb rows run downwards, texture rows upwards
        for (int x = 0; x < width; ++x) {
            pixels[static_cast<size_t>((height - 1 - y) * width + x)] =
                Color32(255, 255, 255, bitmap[static_cast<size_t>(y * width + x)]);
        }
    }
    atlas_->SetPixels(std::move(pixels));

    auto w = static_cast<float>(width), h = static_cast<float>(height);
    for (size_t i = 0; i < codepoints.size(); ++i) {
        if (stbtt_FindGlyphIndex(&info, codepoints[i]) == 0) continue;
        const stbtt_packedchar& p = packed[i];
        Glyph g;
        g.advance = p.xadvance;
        if (p.x1 > p.x0 && p.y1 > p.y0) {
            // stb measures y downwards from the baseline, so the signs flip and top and bottom
            // swap: yoff -12 and yoff2 3 become max.y 12 and min.y -3.
            g.min = {p.xoff, -p.yoff2};
            g.max = {p.xoff2, -p.yoff};
            // Matches the row flip above. Atlas rows 0 to 16 of 128 become v 0.875 to 1.
            g.uvMin = {p.x0 / w, 1.0f - p.y1 / h};
            g.uvMax = {p.x1 / w, 1.0f - p.y0 / h};
        }
        glyphs_[static_cast<char32_t>(codepoints[i])] = g;
    }
    return true;
}

const Font::Glyph* Font::FindGlyph(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

Font::TextLayout Font::Layout(std::string_view text, float characterSize, float lineSpacing,
                              TextAnchor anchor, TextAlignment alignment) const {
    TextLayout layout;
    const float lineAdvance = lineHeight() * lineSpacing;
    const Glyph blank{.advance = 0.5f * static_cast<float>(pixelSize_)};
    const Glyph* question = FindGlyph(U'?');

    // First pass in pixels with the block's top-left at the origin.
    struct Line {
        size_t firstQuad = 0;
        float width = 0;
    };
    std::vector<Line> lines(1);
    float pen = 0;
    for (char32_t cp : DecodeUtf8(text)) {
        if (cp == U'\r') continue;
        if (cp == U'\n') {
            lines.back().width = pen;
            // The new line's quads start at the current count. A line without ink shares its
            // firstQuad with the next one and so owns an empty range.
            lines.push_back({layout.quads.size(), 0});
            pen = 0;
            continue;
        }
        const Glyph* g = FindGlyph(cp);
        if (!g) g = question ? question : &blank;
        if (g->hasInk()) {
            // The first baseline lies one ascent below the block's top at y = 0. With an ascent of
            // 15 and a line advance of 20, the baselines are -15, -35, -55.
            float baseline = -ascent_ - static_cast<float>(lines.size() - 1) * lineAdvance;
            layout.quads.push_back({{pen + g->min.x, baseline + g->min.y},
                                    {pen + g->max.x, baseline + g->max.y},
                                    g->uvMin,
                                    g->uvMax});
        }
        pen += g->advance;
    }
    // No '\n' closes the last line, so its width is stored here.
    lines.back().width = pen;

    float blockWidth = 0;
    for (const Line& line : lines)
        blockWidth = std::max(blockWidth, line.width);
    // Empty text still has one line, so its block is one line high and has zero width.
    float blockHeight = ascent_ - descent_ + static_cast<float>(lines.size() - 1) * lineAdvance;

    // Relies on TextAnchor's order of three columns per row: MiddleRight is 5, giving column 2 and
    // row 1.
    int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
    float dx = column == 0 ? 0.0f : column == 1 ? -blockWidth * 0.5f : -blockWidth;
    float dy = row == 0 ? 0.0f : row == 1 ? blockHeight * 0.5f : blockHeight;
    float scale = characterSize / static_cast<float>(pixelSize_);

    for (size_t l = 0; l < lines.size(); ++l) {
        float slack = blockWidth - lines[l].width;
        float align = alignment == TextAlignment::Left     ? 0.0f
                      : alignment == TextAlignment::Center ? slack * 0.5f
                                                           : slack;
        size_t end = l + 1 < lines.size() ? lines[l + 1].firstQuad : layout.quads.size();
        for (size_t q = lines[l].firstQuad; q < end; ++q) {
            Quad& quad = layout.quads[q];
            // The shift is in pixels, so it has to be added before scaling.
            Vector2 shift{dx + align, dy};
            quad.min = (quad.min + shift) * scale;
            quad.max = (quad.max + shift) * scale;
        }
    }
    // The block hangs down from dy, so its lower edge is dy - blockHeight.
    layout.bounds = {dx * scale, (dy - blockHeight) * scale, blockWidth * scale,
                     blockHeight * scale};
    layout.lineCount = static_cast<int>(lines.size());
    return layout;
}

}  // namespace sb
