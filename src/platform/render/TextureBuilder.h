#pragma once
// Procedural textures from content definitions (content/textures/NAME.texture.json); the game
// ships no image files. Pixel coordinates as in Texture.h: (0, 0) is the lower-left pixel.
//
// A definition has "width" and "height" (pixels, 1..2048), optional "filter" ("bilinear" default
// or "point") and "wrap" ("repeat" default or "clamp"), and either "layers", a list of layers
// painted bottom first with alpha blending over a transparent canvas, or one layer's fields at the
// top level. Width and height may be left out when a "text" layer is present: the texture then
// fits the largest text plus its padding.
//
// Layers, by "kind" (colours as [r, g, b(, a)] or "#rrggbb(aa)"):
//   solid         "color"
//   gradient      "direction": "vertical" (first stop at the bottom row, last at the top row,
//                 default) or "horizontal" (left to right); "stops": 2+ colours evenly spaced, or
//                 objects {"t": 0..1 ascending, "color"}
//   checker       "colors": [a, b], "cell" pixels (default 8); the lower-left cell is a
//   stripes       "colors": 2+ colours repeating, "stripeWidth" pixels per stripe (default 4),
//                 "angle" 0 (horizontal stripes, the first at the bottom, default) or 90
//                 (vertical stripes, the first at the left)
//   noise         "colors": [a, b] (default black, white) mixed by a value in 0..1 per lattice
//                 point, "cell" pixels between lattice points (default 1: per-pixel noise;
//                 larger cells interpolate smoothly), "seed" (unsigned, default 1); the same
//                 definition always gives the same pixels
//   rounded-rect  "color", "rect": [x, y, width, height] pixels (default the whole texture),
//                 "radius" corner radius in pixels (default 0); edges antialiased
//   circle        "color", "center": [x, y] pixels (default the middle), "radius" pixels
//                 (default half the smaller side); edge antialiased
//   text          "text" (UTF-8, '\n' breaks lines), "color" (default white), "font" an installed
//                 font by file name (default "DejaVuSans"; also "DejaVuSans-Bold"), "size" pixel
//                 size (1..256, default 32), "padding" pixels (default 0), "anchor" (TextAnchor
//                 name, default "MiddleCenter": where in the padded texture the text block sits),
//                 "alignment" "left" | "center" | "right" (default "center"), "lineSpacing"
//                 (default 1)
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Json.h"
#include "platform/render/Font.h"
#include "platform/render/Texture.h"

namespace sb {

class TextureBuilder {
public:
    // Gives the font called `name` baked at `pixelSize`; the engine's font cache in the game,
    // Font::Load in tests.
    using FontLookup =
        std::function<std::shared_ptr<const Font>(const std::string& name, int pixelSize)>;

    // Paints the texture described by `definition`, named after `source` without folder and
    // ".texture.json". Throws ContentError naming `source` and the field on bad input (also for a
    // text layer when `fonts` is empty).
    static std::shared_ptr<Texture> FromJson(const Json& definition, std::string_view source,
                                             const FontLookup& fonts = {});
};

}  // namespace sb
