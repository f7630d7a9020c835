/*
 * Turns a JSON definition into a Texture in two phases. First Layer checks each layer's fields and
 * returns a Painter, a closure holding copies of what it needs; text layers also raise a shared
 * fit size. Once all layers are read, the final width and height are known, a transparent Canvas
 * is made and the painters run on it in list order. The float canvas is then converted to 8-bit
 * colours and handed to the texture. A painter therefore must not refer to the reader it came
 * from, and must take the canvas size from its argument.
 */
#include "platform/render/TextureBuilder.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

#include <fmt/format.h>

#include "platform/core/Mathf.h"
#include "platform/render/AssetReader.h"

namespace sb {

namespace {

// Straight-alpha float canvas, row 0 at the bottom.
struct Canvas {
    int width, height;
    std::vector<Color> pixels;

    Canvas(int w, int h)
        : width(w),
          height(h),
          pixels(static_cast<size_t>(w) * static_cast<size_t>(h), Color::clear()) {}

    // Paints `src` over the pixel ("over" compositing).
    void Blend(int x, int y, const Color& src) {
        // Pixels outside the canvas are dropped here, so painters may run over the edges, as text
        // quads do.
        if (x < 0 || y < 0 || x >= width || y >= height || src.a <= 0.0f) return;
        Color& dst =
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)];
        // The colours are not premultiplied, so each is weighted by its share of the resulting
        // alpha and the sum divided by that alpha. White at alpha 0.5 over opaque black gives keep
        // 0.5, a 1 and mid grey; over a transparent pixel keep is 0 and the source colour comes
        // through unchanged.
        float sa = Mathf::Clamp01(src.a), keep = dst.a * (1.0f - sa), a = sa + keep;
        if (a <= 0.0f) {
            dst = Color::clear();
            return;
        }
        dst = {(src.r * sa + dst.r * keep) / a, (src.g * sa + dst.g * keep) / a,
               (src.b * sa + dst.b * keep) / a, a};
    }
    template <class F>  // F(x, y) -> Color
    void Fill(F&& colorAt) {
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x)
                Blend(x, y, colorAt(x, y));
        }
    }
};

using Painter = std::function<void(Canvas&)>;

// Returns the index of the field's value in `names`, which callers cast to an enum or compare with
// a position, so the order of the names matters. An absent key gives `fallback`. The function ends
// in Fail without a return value and so depends on Fail throwing.
template <size_t N>
int Choice(const AssetReader& r, std::string_view key, const std::array<std::string_view, N>& names,
           int fallback) {
    if (!r.Has(key)) return fallback;
    std::string value = r.String(key);
    for (size_t i = 0; i < N; ++i) {
        if (names[i] == value) return static_cast<int>(i);
    }
    std::string list;
    for (size_t i = 0; i < N; ++i)
        list += fmt::format("{}'{}'", i ? ", " : "", names[i]);
    r.Fail(key, fmt::format("unknown value '{}', expected one of {}", value, list));
}

std::vector<Color> Colors(const AssetReader& r, std::string_view key, size_t minSize) {
    const Json& list = r.Array(key, minSize);
    std::vector<Color> colors;
    for (size_t i = 0; i < list.size(); ++i) {
        // The index goes into the field name, so an error in the second entry is reported for
        // "colors[1]".
        colors.push_back(r.ParseColor(list[i], fmt::format("{}[{}]", key, i)));
    }
    return colors;
}

// Scales only the alpha, leaving the colour channels alone as straight alpha requires. The clamp
// lets callers pass an unbounded edge distance as coverage.
Color WithCoverage(Color c, float coverage) {
    c.a *= Mathf::Clamp01(coverage);
    return c;
}

// 0..1 from a lattice point and a seed; integer hashing keeps it identical on every platform.
float Hash01(int x, int y, uint32_t seed) {
    // Unsigned arithmetic wraps by definition, which the mixing needs. Changing a constant or a
    // shift changes the pixels of existing noise textures.
    uint32_t h = seed * 0x9E3779B9u ^ static_cast<uint32_t>(x) * 0x85EBCA6Bu ^
                 static_cast<uint32_t>(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    // The top 24 bits fit a float exactly, and dividing by the largest 24-bit value makes both 0
    // and 1 reachable.
    return static_cast<float>(h >> 8) / static_cast<float>(0xFFFFFF);
}

Painter Solid(const AssetReader& r) {
    r.CheckKeys({"kind", "color"});
    Color c = r.ColorField("color");
    return [c](Canvas& canvas) { canvas.Fill([&](int, int) { return c; }); };
}

Painter Gradient(const AssetReader& r) {
    r.CheckKeys({"kind", "direction", "stops"});
    bool horizontal =
        Choice(r, "direction", std::array<std::string_view, 2>{"vertical", "horizontal"}, 0) == 1;
    // The minimum of two stops also keeps the division by list.size() - 1 below from dividing by
    // zero.
    const Json& list = r.Array("stops", 2);
    std::vector<std::pair<float, Color>> stops;
    for (size_t i = 0; i < list.size(); ++i) {
        std::string field = fmt::format("stops[{}]", i);
        if (list[i].is_object()) {
            // A nested reader with the extended path makes errors name the stop they belong to,
            // not just the layer.
            AssetReader stop(list[i], r.source(), r.FieldPath(field));
            stop.CheckKeys({"t", "color"});
            float t = stop.Float("t");
            if (t < 0.0f || t > 1.0f) stop.Fail("t", "must be between 0 and 1");
            // Equal positions are allowed and give a hard edge: with red at 0 and 0.5 and blue at
            // 0.5 and 1, t = 0.5 is still red and anything above it is blue.
            if (!stops.empty() && t < stops.back().first)
                stop.Fail("t", "stops must be in ascending order");
            stops.emplace_back(t, stop.ColorField("color"));
        } else {
            // A plain colour gets its position from its index: three entries land at 0, 0.5 and 1.
            float t = static_cast<float>(i) / static_cast<float>(list.size() - 1);
            stops.emplace_back(t, r.ParseColor(list[i], field));
        }
    }
    return [stops, horizontal](Canvas& canvas) {
        // Counts steps between pixels, not pixels, so the first and last pixel hit t = 0 and t = 1
        // exactly: 5 rows give 0, 0.25, 0.5, 0.75 and 1. A canvas one pixel long in this direction
        // has span 0 and takes t = 0.
        int span = (horizontal ? canvas.width : canvas.height) - 1;
        canvas.Fill([&](int x, int y) {
            float t =
                span > 0 ? static_cast<float>(horizontal ? x : y) / static_cast<float>(span) : 0.0f;
            if (t <= stops.front().first) return stops.front().second;
            // The first stop at or above t ends the search, so t lies above the stop before it and
            // the two bracket it.
            for (size_t i = 1; i < stops.size(); ++i) {
                if (t <= stops[i].first) {
                    float t0 = stops[i - 1].first, t1 = stops[i].first;
                    float k = t1 > t0 ? (t - t0) / (t1 - t0) : 1.0f;
                    return Color::Lerp(stops[i - 1].second, stops[i].second, k);
                }
            }
            return stops.back().second;
        });
    };
}

Painter Checker(const AssetReader& r) {
    r.CheckKeys({"kind", "colors", "cell"});
    std::vector<Color> colors = Colors(r, "colors", 2);
    // Colors only enforces the lower bound; this refuses a third colour, which the % 2 below would
    // never pick.
    if (colors.size() != 2) r.Fail("colors", "expected 2 colours");
    int cell = r.Int("cell", 8, 1, Texture::kMaxSize);
    return [colors, cell](Canvas& canvas) {
        canvas.Fill(
            [&](int x, int y) { return colors[static_cast<size_t>((x / cell + y / cell) % 2)]; });
    };
}

Painter Stripes(const AssetReader& r) {
    r.CheckKeys({"kind", "colors", "stripeWidth", "angle"});
    std::vector<Color> colors = Colors(r, "colors", 2);
    int width = r.Int("stripeWidth", 4, 1, Texture::kMaxSize);
    int angle = r.Int("angle", 0, 0, 90);
    if (angle != 0 && angle != 90) r.Fail("angle", fmt::format("must be 0 or 90, got {}", angle));
    return [colors, width, angle](Canvas& canvas) {
        canvas.Fill([&](int x, int y) {
            int along = angle == 0 ? y : x;
            // With width 4 and three colours, position 13 is in stripe 3, and 3 % 3 = 0 starts
            // again at the first colour.
            return colors[static_cast<size_t>(along / width) % colors.size()];
        });
    };
}

Painter Noise(const AssetReader& r) {
    r.CheckKeys({"kind", "colors", "cell", "seed"});
    std::vector<Color> colors = r.Has("colors")
                                    ? Colors(r, "colors", 2)
                                    : std::vector<Color>{Color::black(), Color::white()};
    if (colors.size() != 2) r.Fail("colors", "expected 2 colours");
    int cell = r.Int("cell", 1, 1, Texture::kMaxSize);
    if (r.Has("seed") &&
        !(r.json()["seed"].is_number_unsigned() || r.json()["seed"].is_number_integer())) {
        r.Fail("seed", "expected a whole number");
    }
    // Read as long long because the upper half of the 32-bit seed range does not fit an int; the
    // range check then makes the narrowing cast lossless.
    long long rawSeed = r.Has("seed") ? r.json()["seed"].get<long long>() : 1;
    if (rawSeed < 0 || rawSeed > 0xFFFFFFFFll) r.Fail("seed", "must be between 0 and 4294967295");
    auto seed = static_cast<uint32_t>(rawSeed);
    return [colors, cell, seed](Canvas& canvas) {
        canvas.Fill([&](int x, int y) {
            // Each pixel is a lattice point here, so both fractions would be 0 and the
            // interpolation would yield this same hash; the shortcut saves the other three.
            if (cell == 1) return Color::Lerp(colors[0], colors[1], Hash01(x, y, seed));
            // Lattice points sit `cell` pixels apart. With cell 8, x = 12 gives fx 1.5, so ix is 1
            // and tx is 0.5, halfway between the lattice values at pixels 8 and 16. Neighbouring
            // cells share their edge points, which keeps the noise continuous across them.
            float fx = static_cast<float>(x) / cell, fy = static_cast<float>(y) / cell;
            int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
            float tx = Mathf::SmoothStep(0, 1, fx - ix), ty = Mathf::SmoothStep(0, 1, fy - iy);
            float bottom = Mathf::Lerp(Hash01(ix, iy, seed), Hash01(ix + 1, iy, seed), tx);
            float top = Mathf::Lerp(Hash01(ix, iy + 1, seed), Hash01(ix + 1, iy + 1, seed), tx);
            return Color::Lerp(colors[0], colors[1], Mathf::Lerp(bottom, top, ty));
        });
    };
}

Painter RoundedRect(const AssetReader& r) {
    r.CheckKeys({"kind", "color", "rect", "radius"});
    Color c = r.ColorField("color");
    bool whole = !r.Has("rect");
    float rect[4] = {0, 0, 0, 0};
    if (!whole) {
        r.ParseFloats(r.json()["rect"], "rect", rect, 4);
        if (rect[2] <= 0 || rect[3] <= 0) r.Fail("rect", "width and height must be greater than 0");
    }
    float radius = r.Float("radius", 0.0f);
    if (radius < 0) r.Fail("radius", "must not be negative");
    return [c, whole, rect0 = std::array<float, 4>{rect[0], rect[1], rect[2], rect[3]},
            radius](Canvas& canvas) {
        // The default box is worked out while painting because the canvas size may still depend on
        // text layers when the fields are read.
        std::array<float, 4> box =
            whole ? std::array<float, 4>{0, 0, static_cast<float>(canvas.width),
                                         static_cast<float>(canvas.height)}
                  : rect0;
        float hw = box[2] * 0.5f, hh = box[3] * 0.5f;
        // A radius beyond half the shorter side is cut to that half: a 40 x 10 box with radius 20
        // uses 5 and gets fully round ends.
        float cx = box[0] + hw, cy = box[1] + hh, rr = std::min({radius, hw, hh});
        canvas.Fill([&](int x, int y) {
            // Signed distance from the pixel centre to the rounded box (negative inside).
            float qx = std::fabs(static_cast<float>(x) + 0.5f - cx) - (hw - rr);
            float qy = std::fabs(static_cast<float>(y) + 0.5f - cy) - (hh - rr);
            float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
            float d = outside + std::min(std::max(qx, qy), 0.0f) - rr;
            // Coverage falls from 1 to 0 over one pixel around the edge: a centre on the edge gets
            // 0.5. A box edge on a pixel boundary stays sharp, as the nearest centre inside has d
            // = -0.5 and coverage 1, the nearest outside 0.
            return WithCoverage(c, 0.5f - d);
        });
    };
}

Painter Circle(const AssetReader& r) {
    r.CheckKeys({"kind", "color", "center", "radius"});
    Color c = r.ColorField("color");
    bool hasCenter = r.Has("center"), hasRadius = r.Has("radius");
    Vector2 center = r.Vector2Field("center", Vector2::zero());
    float radius = hasRadius ? r.Positive("radius", 1.0f) : 0.0f;
    return [=](Canvas& canvas) {
        // Defaults follow the canvas: on 64 x 32 the circle is centred at (32, 16) with radius 16.
        // The placeholder centre and radius from the parsing step are not used in that case.
        Vector2 at = hasCenter ? center : Vector2(canvas.width * 0.5f, canvas.height * 0.5f);
        float rad = hasRadius ? radius : std::min(canvas.width, canvas.height) * 0.5f;
        canvas.Fill([&](int x, int y) {
            float d = std::hypot(static_cast<float>(x) + 0.5f - at.x,
                                 static_cast<float>(y) + 0.5f - at.y) -
                      rad;
            return WithCoverage(c, 0.5f - d);
        });
    };
}

// The order must match TextAnchor, because Text casts the index to it. Text also takes index % 3
// as the column and index / 3 as the row, counted from the top.
constexpr std::array<std::string_view, 9> kAnchorNames = {
    "UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
    "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};

// Lays the text out while the fields are read, since the texture size may depend on it, and leaves
// only the drawing to the painter.
Painter Text(const AssetReader& r, const TextureBuilder::FontLookup& fonts, Vector2& fitSize) {
    r.CheckKeys(
        {"kind", "text", "color", "font", "size", "padding", "anchor", "alignment", "lineSpacing"});
    std::string text = r.String("text");
    Color c = r.ColorField("color", Color::white());
    std::string fontName = r.String("font", "DejaVuSans");
    int size = r.Int("size", 32, 1, Font::kMaxPixelSize);
    int padding = r.Int("padding", 0, 0, Texture::kMaxSize);
    auto anchor = static_cast<TextAnchor>(Choice(r, "anchor", kAnchorNames, 4));
    auto alignment = static_cast<TextAlignment>(
        Choice(r, "alignment", std::array<std::string_view, 3>{"left", "center", "right"}, 1));
    float lineSpacing = r.Positive("lineSpacing", 1.0f);
    // Calling an empty std::function would throw std::bad_function_call, which names neither the
    // source nor the field.
    if (!fonts) r.Fail("kind", "text layers need a font source");
    std::shared_ptr<const Font> font = fonts(fontName, size);
    if (!font) r.Fail("font", fmt::format("unknown font '{}'", fontName));

    // Laid out in pixels (character size = the font's pixel size).
    Font::TextLayout layout =
        font->Layout(text, static_cast<float>(font->pixelSize()), lineSpacing, anchor, alignment);
    // Keeps the maximum over the text layers, each with its own padding on both sides. Bounds 50.3
    // wide with padding 4 need 51 + 8 = 59 pixels.
    fitSize.x = std::max(fitSize.x, std::ceil(layout.bounds.width) + 2.0f * padding);
    fitSize.y = std::max(fitSize.y, std::ceil(layout.bounds.height) + 2.0f * padding);

    // Holding the shared font keeps its atlas alive until the painter has run.
    return [font, layout = std::move(layout), c, padding, anchor](Canvas& canvas) {
        int column = static_cast<int>(anchor) % 3, row = static_cast<int>(anchor) / 3;
        float w = static_cast<float>(canvas.width), h = static_cast<float>(canvas.height);
        float p = static_cast<float>(padding);
        // The point of the padded canvas where the anchor goes. Rows run upwards, so the upper row
        // is at h - p: "UpperRight" is index 2, column 2 and row 0, giving (w - p, h - p).
        Vector2 origin{column == 0   ? p
                       : column == 1 ? w * 0.5f
                                     : w - p,
                       row == 0   ? h - p
                       : row == 1 ? h * 0.5f
                                  : p};
        const Texture& atlas = *font->atlas();
        for (const Font::Quad& q : layout.quads) {
            Vector2 lo = q.min + origin, hi = q.max + origin;
            int x0 = static_cast<int>(std::floor(lo.x)), x1 = static_cast<int>(std::ceil(hi.x));
            int y0 = static_cast<int>(std::floor(lo.y)), y1 = static_cast<int>(std::ceil(hi.y));
            for (int y = y0; y < y1; ++y) {
                for (int x = x0; x < x1; ++x) {
                    float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                    // The range is half open, so two quads sharing an edge do not both paint a
                    // pixel centred on it. It also rejects quads of zero width or height before
                    // the divisions below.
                    if (px < lo.x || px >= hi.x || py < lo.y || py >= hi.y) continue;
                    float u = q.uvMin.x + (px - lo.x) / (hi.x - lo.x) * (q.uvMax.x - q.uvMin.x);
                    float v = q.uvMin.y + (py - lo.y) / (hi.y - lo.y) * (q.uvMax.y - q.uvMin.y);
                    Color32 texel = atlas.GetPixel(static_cast<int>(u * atlas.width()),
                                                   static_cast<int>(v * atlas.height()));
                    // The glyph's shape is read from the atlas alpha alone; the colour comes from
                    // the layer.
                    canvas.Blend(x, y, WithCoverage(c, texel.a / 255.0f));
                }
            }
        }
    };
}

Painter Layer(const AssetReader& r, const TextureBuilder::FontLookup& fonts, Vector2& fitSize) {
    constexpr std::array<std::string_view, 8> kinds = {
        "solid", "gradient", "checker", "stripes", "noise", "rounded-rect", "circle", "text"};
    // Needed because Choice would take an absent kind as its fallback, "solid".
    if (!r.Has("kind")) r.Fail("kind", "missing field");
    // The case numbers are positions in `kinds`, with "text" as the default, so a new kind needs
    // its name and its case at the same index.
    switch (Choice(r, "kind", kinds, 0)) {
        case 0:
            return Solid(r);
        case 1:
            return Gradient(r);
        case 2:
            return Checker(r);
        case 3:
            return Stripes(r);
        case 4:
            return Noise(r);
        case 5:
            return RoundedRect(r);
        case 6:
            return Circle(r);
        default:
            return Text(r, fonts, fitSize);
    }
}

}  // namespace

std::shared_ptr<Texture> TextureBuilder::FromJson(const Json& definition, std::string_view source,
                                                  const FontLookup& fonts) {
    AssetReader root(definition, source);
    root.RequireObject();
    const std::vector<std::string_view> textureKeys = {"width", "height", "filter", "wrap"};

    std::vector<Painter> painters;
    Vector2 fitSize;  // text layers' needs, pixels
    bool hasText = false;
    if (root.Has("layers")) {
        std::vector<std::string_view> keys = textureKeys;
        keys.push_back("layers");
        root.CheckKeys(keys);
        const Json& layers = root.Array("layers", 1);
        for (size_t i = 0; i < layers.size(); ++i) {
            AssetReader layer = root.Element("layers", i);
            hasText = hasText || (layer.Has("kind") && layer.json()["kind"] == "text");
            painters.push_back(Layer(layer, fonts, fitSize));
        }
    } else {
        // One layer at the top level: check its fields without the texture's own.
        Json layer = definition;
        // Each layer kind lists its permitted keys without the texture's own, so these are removed
        // from a copy; `definition` stays unchanged for the reads through root below.
        for (std::string_view key : textureKeys)
            layer.erase(std::string(key));
        hasText = layer.contains("kind") && layer["kind"] == "text";
        painters.push_back(Layer(AssetReader(layer, source), fonts, fitSize));
    }

    // Called only after all layers are read, when fitSize is final. A size given in the definition
    // wins, and each side is decided separately, so a fixed width can go with a fitted height.
    // Text without extent or padding still gets 1 pixel.
    auto dimension = [&](std::string_view key, float fit) {
        if (root.Has(key) || !hasText) return root.Int(key, 1, Texture::kMaxSize);
        if (fit > Texture::kMaxSize) {
            root.Fail(
                key, fmt::format("the text needs {} pixels, more than {}", fit, Texture::kMaxSize));
        }
        return std::max(1, static_cast<int>(fit));
    };
    int width = dimension("width", fitSize.x);
    int height = dimension("height", fitSize.y);

    Canvas canvas(width, height);
    // List order is paint order: later layers cover earlier ones.
    for (const Painter& paint : painters)
        paint(canvas);

    auto texture = std::make_shared<Texture>(AssetReader::NameFromSource(source, ".texture.json"),
                                             width, height);
    std::vector<Color32> pixels(canvas.pixels.size());
    std::transform(canvas.pixels.begin(), canvas.pixels.end(), pixels.begin(), Color32::FromColor);
    // Canvas and texture share dimensions and row order, so the vector passes the size check and
    // needs no flipping.
    texture->SetPixels(std::move(pixels));
    texture->SetFilterMode(
        Choice(root, "filter", std::array<std::string_view, 2>{"point", "bilinear"}, 1) == 0
            ? FilterMode::Point
            : FilterMode::Bilinear);
    texture->SetWrapMode(
        Choice(root, "wrap", std::array<std::string_view, 2>{"repeat", "clamp"}, 0) == 1
            ? TextureWrap::Clamp
            : TextureWrap::Repeat);
    return texture;
}

}  // namespace sb
