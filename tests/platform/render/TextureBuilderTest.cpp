/*
 * Paints textures from small JSON definitions and compares chosen pixels, sizes, settings and
 * error texts with what the definitions ask for. The text goes through ParseContentJson into
 * TextureBuilder::FromJson, together with a path or label from which the texture's name and the
 * start of error messages are taken. Text layers also need a font lookup, so their tests share a
 * fixture whose log counts failed font loads. Pixel (0, 0) is the lower left corner.
 */
#include "platform/render/TextureBuilder.h"

#include <cstdlib>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/core/ContentError.h"

namespace sb {
namespace {

// One pixel to look at, with x counted from the left and y from the bottom.
struct Sample {
    int x, y;
    Color32 expected;
};

// The name serves both as the label in failure output and as the source name given to the parser
// and the builder.
struct KindCase {
    const char* name;
    const char* json;
    std::vector<Sample> samples;
};

constexpr Color32 kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255};
constexpr Color32 kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kClear{0, 0, 0, 0};

// Allows one step per channel, because half of 255 is 127.5 and may be rounded either way.
void ExpectNear(const Color32& got, const Color32& want) {
    auto near = [](int a, int b) { return std::abs(a - b) <= 1; };
    EXPECT_TRUE(near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b) &&
                near(got.a, want.a))
        << "got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << "," << int(got.a)
        << " want " << int(want.r) << "," << int(want.g) << "," << int(want.b) << ","
        << int(want.a);
}

// Gradients place the first pixel at 0 and the last at 1. In the 5 high one, row 2 is at 2 / 4 =
// 0.5, so it is mid grey. In the 11 wide one, pixel 2 is at 0.2, right on the green stop, and
// pixel 6 is at 0.6, halfway from there to blue at 1, which gives (0, 127, 127).
TEST(RenderTextureBuilder, KindsPaintExpectedPixels) {
    // Checker and stripes come from whole-number division. With cell 2, pixel (2, 0) lies in cell
    // 1 + 0, which is odd and so black, while (3, 3) lies in 1 + 1, which is even and so white.
    // With three stripes of width 2, row 5 is in stripe 2, blue, and row 7 is in stripe 3, which
    // wraps round to red.
    const KindCase cases[] = {
        {"solid",
         R"({"width": 4, "height": 2, "kind": "solid", "color": [1, 0, 0]})",
         {{0, 0, kRed}, {3, 1, kRed}}},
        {"vertical gradient runs bottom to top",
         R"({"width": 1, "height": 5, "kind": "gradient", "stops": ["#000000", "#ffffff"]})",
         {{0, 0, kBlack}, {0, 2, {127, 127, 127, 255}}, {0, 4, kWhite}}},
        {"horizontal gradient with placed stops",
         R"({"width": 11, "height": 1, "kind": "gradient", "direction": "horizontal",
             "stops": [{"t": 0, "color": [1, 0, 0]}, {"t": 0.2, "color": [0, 1, 0]},
                       {"t": 1, "color": [0, 0, 1]}]})",
         {{0, 0, kRed}, {2, 0, kGreen}, {10, 0, kBlue}, {6, 0, {0, 127, 127, 255}}}},
        {"checker starts with the first colour at the lower left",
         R"({"width": 4, "height": 4, "kind": "checker", "colors": [[1, 1, 1], [0, 0, 0]], "cell": 2})",
         {{0, 0, kWhite}, {1, 1, kWhite}, {2, 0, kBlack}, {0, 2, kBlack}, {3, 3, kWhite}}},
        {"horizontal stripes repeat from the bottom",
         R"({"width": 6, "height": 8, "kind": "stripes", "colors": ["#ff0000", "#00ff00", "#0000ff"], "stripeWidth": 2})",
         {{5, 0, kRed}, {0, 2, kGreen}, {3, 5, kBlue}, {0, 7, kRed}}},
        {"vertical stripes",
         R"({"width": 6, "height": 6, "kind": "stripes", "colors": ["#ff0000", "#00ff00"], "stripeWidth": 3, "angle": 90})",
         {{0, 5, kRed}, {2, 0, kRed}, {3, 0, kGreen}, {5, 5, kGreen}}},
        {"rounded rect clears its corners",
         R"({"width": 20, "height": 10, "kind": "rounded-rect", "color": [1, 1, 1], "radius": 4})",
         {{10, 5, kWhite}, {0, 5, kWhite}, {10, 0, kWhite}, {0, 0, kClear}, {19, 9, kClear}}},
        {"circle",
         R"({"width": 20, "height": 20, "kind": "circle", "color": [0, 0, 1], "radius": 5})",
         {{10, 10, kBlue}, {10, 13, kBlue}, {10, 16, kClear}, {0, 0, kClear}}},
        {"layers blend with alpha",
         R"({"width": 8, "height": 8, "layers": [
              {"kind": "solid", "color": [0, 0, 1]},
              {"kind": "rounded-rect", "color": [1, 0, 0, 0.5], "rect": [0, 0, 4, 8]}]})",
         {{6, 4, kBlue}, {1, 4, {127, 0, 127, 255}}}},
        {"translucent layer over nothing keeps its alpha",
         R"({"width": 2, "height": 2, "layers": [{"kind": "solid", "color": [0, 1, 0, 0.5]}]})",
         {{0, 0, {0, 255, 0, 127}}}},
    };
    // The circle of radius 5 sits at the texture's centre, so row 13 is inside and row 16 outside.
    // Half-transparent red over opaque blue gives (127, 0, 127) and stays opaque; beyond the
    // layer's rect, at x 6, the blue is unchanged. Over an empty background the green keeps its
    // full strength and just the alpha is halved, so it is not darkened towards black.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No font lookup is passed, which is fine as long as none of these cases has a text layer.
        auto t = TextureBuilder::FromJson(ParseContentJson(c.json, c.name), c.name);
        for (const Sample& s : c.samples) {
            SCOPED_TRACE(testing::Message() << "pixel " << s.x << "," << s.y);
            ExpectNear(t->GetPixel(s.x, s.y), s.expected);
        }
    }
}

TEST(RenderTextureBuilder, NoiseIsSeededAndVaried) {
    // In the fmt string, doubled braces stand for literal JSON braces; the two single pairs take
    // the seed and the cell size.
    auto make = [](int seed, int cell) {
        return TextureBuilder::FromJson(
                   ParseContentJson(fmt::format(R"({{"width": 16, "height": 16, "kind": "noise",
                "seed": {}, "cell": {}}})",
                                                seed, cell),
                                    "n"),
                   "n")
            ->pixels();
    };
    // The same seed must repeat exactly, while a neighbouring seed must give another picture.
    EXPECT_EQ(make(7, 1), make(7, 1));
    EXPECT_NE(make(7, 1), make(8, 1));
    // Covers noise that changes from pixel to pixel as well as noise with larger cells; neither
    // may come out nearly flat.
    for (int cell : {1, 4}) {
        auto pixels = make(3, cell);
        // Starting at the opposite ends lets the first pixel set both limits.
        int lo = 255, hi = 0;
        for (const auto& p : pixels) {
            lo = std::min<int>(lo, p.r);
            hi = std::max<int>(hi, p.r);
            EXPECT_EQ(p.r, p.g);
        }
        EXPECT_GT(hi - lo, 100) << "cell " << cell;
    }
}

TEST(RenderTextureBuilder, SettingsAndNameComeFromTheDefinition) {
    auto t = TextureBuilder::FromJson(
        ParseContentJson(R"({"width": 3, "height": 7, "filter": "point", "wrap": "clamp",
                             "kind": "solid", "color": "#102030"})",
                         "t"),
        "content/textures/Road.texture.json");
    EXPECT_EQ(t->name(), "Road");
    EXPECT_EQ(t->width(), 3);
    EXPECT_EQ(t->height(), 7);
    EXPECT_EQ(t->filterMode(), FilterMode::Point);
    EXPECT_EQ(t->wrapMode(), TextureWrap::Clamp);
    // The top right pixel of a 3 by 7 texture; with width and height swapped it would lie outside.
    ExpectNear(t->GetPixel(2, 6), {0x10, 0x20, 0x30, 255});
}

// Supplies a real font lookup and a log for text layers. The lookup captures the fixture and
// writes to its log, so a test can count font errors afterwards.
class RenderTextureText : public testing::Test {
protected:
    // One test asks for a font that does not exist. This keeps its message off the console, while
    // errorCount() still counts it.
    void SetUp() override { log.SetStderrEnabled(false); }
    Log log;
    TextureBuilder::FontLookup fonts = [this](const std::string& name, int size) {
        return Font::Load(Font::PathForName(name), size, log);
    };
    std::shared_ptr<Texture> Build(const std::string& layer) {
        return TextureBuilder::FromJson(ParseContentJson(layer, "t"), "t", fonts);
    }
    // Counts pixels that are more than half opaque, so the faint edges of smoothed glyphs do not
    // matter.
    static int Ink(const Texture& t) {
        int n = 0;
        for (const auto& p : t.pixels())
            n += p.a > 128;
        return n;
    }
};

TEST_F(RenderTextureText, TextSizesTheTextureAndPaintsInk) {
    // Without a width and height, the text itself decides how large the texture becomes.
    auto shortText = Build(R"({"kind": "text", "text": "Go", "size": 20, "color": [1, 0, 0]})");
    auto longText = Build(R"({"kind": "text", "text": "Go faster", "size": 20})");
    auto padded = Build(R"({"kind": "text", "text": "Go", "size": 20, "padding": 5})");
    auto twoLines = Build(R"({"kind": "text", "text": "Go\nGo", "size": 20})");
    EXPECT_GT(longText->width(), shortText->width());
    // Padding applies on both sides: 5 + 5 = 10 more pixels in either direction.
    EXPECT_EQ(padded->width(), shortText->width() + 10);
    EXPECT_EQ(padded->height(), shortText->height() + 10);
    EXPECT_GE(shortText->height(), 20);
    EXPECT_GT(twoLines->height(), shortText->height() + 15);
    EXPECT_GT(Ink(*shortText), 20);
    EXPECT_GT(Ink(*longText), Ink(*shortText));
    for (const auto& p : shortText->pixels()) {
        // Smoothed edges may vary in alpha alone. If their colour were mixed with the empty
        // background, the text would get a dark fringe.
        if (p.a > 0) {
            EXPECT_EQ(p, Color32(255, 0, 0, p.a));
        }
    }
    EXPECT_EQ(log.errorCount(), 0);
}

TEST_F(RenderTextureText, TextOverAButtonAndAMissingFontGivesNoInk) {
    auto button = Build(R"({"width": 64, "height": 32, "layers": [
        {"kind": "rounded-rect", "color": [0, 0, 1], "radius": 8},
        {"kind": "text", "text": "OK", "size": 20, "color": [1, 1, 1]}]})");
    EXPECT_EQ(button->width(), 64);
    // Two pixels in from the left at half height: inside the button, past its edge, and left of
    // the centred text.
    ExpectNear(button->GetPixel(2, 16), kBlue);
    // The comparison is exact, so at least one pixel must be fully covered by a glyph;
    // half-covered ones are a mix of white and blue.
    bool white = false;
    for (const auto& p : button->pixels())
        white = white || p == kWhite;
    EXPECT_TRUE(white);

    // A missing font does not throw. The result is a texture that has a size but no ink, and one
    // logged error.
    auto blank = Build(R"({"kind": "text", "text": "OK", "font": "NoSuchFont", "size": 20})");
    EXPECT_EQ(Ink(*blank), 0);
    EXPECT_GT(blank->width(), 0);
    EXPECT_EQ(log.errorCount(), 1);
}

TEST(RenderTextureBuilder, JsonErrorsNameTheField) {
    // A definition without layers reports the bare field name, such as "kind", while one with
    // layers puts the position in front, counted from 0: the bad cell in the second layer is
    // "layers[1].cell".
    const std::pair<const char*, const char*> cases[] = {
        {R"({"width": 4096, "height": 4, "kind": "solid", "color": [1, 1, 1]})",
         "width: must be between 1 and 2048"},
        {R"({"width": 4, "kind": "solid", "color": [1, 1, 1]})", "height: missing field"},
        {R"({"width": 4, "height": 4, "color": [1, 1, 1]})", "kind: missing field"},
        {R"({"width": 4, "height": 4, "kind": "plasma"})", "kind: unknown value 'plasma'"},
        {R"({"width": 4, "height": 4, "kind": "gradient", "stops": [[1, 1, 1]]})",
         "stops: expected at least 2"},
        {R"({"width": 4, "height": 4, "kind": "gradient", "stops": [[1, 1, 1], [1, 1]]})",
         "stops[1]: expected a colour"},
        {R"({"width": 4, "height": 4, "layers": [{"kind": "solid", "color": [1, 1, 1]},
            {"kind": "checker", "colors": [[0, 0, 0], [1, 1, 1]], "cell": 0}]})",
         "layers[1].cell: must be between 1"},
        {R"({"width": 4, "height": 4, "kind": "stripes", "colors": ["#000000", "#ffffff"], "angle": 45})",
         "angle: must be 0 or 90"},
        {R"({"width": 4, "height": 4, "kind": "solid", "color": [1, 1, 1], "colour": 1})",
         "colour: unknown field"},
        {R"({"kind": "text", "text": "hi"})", "kind: text layers need a font source"},
    };
    for (const auto& [text, expected] : cases) {
        try {
            // The font lookup is left out on purpose: the last case expects the complaint about
            // it.
            TextureBuilder::FromJson(ParseContentJson(text, "t"),
                                     "content/textures/Bad.texture.json");
            ADD_FAILURE() << "no error for " << text;
        } catch (const ContentError& e) {
            // Looks for path and field together, so the right wording about the wrong field still
            // fails. Text after the expected part is allowed.
            EXPECT_NE(std::string(e.what()).find(
                          std::string("content/textures/Bad.texture.json: ") + expected),
                      std::string::npos)
                << e.what();
        }
    }
}

}  // namespace
}  // namespace sb
