/*
 * Checks glyph baking, text measuring and block placement against one font baked at 32 pixels. The
 * font and its log are static and loaded once for the suite, so the tests share them and only
 * read. Layout turns a string into ink quads, bounds and a line count, placed around an origin
 * with y pointing up. A separate test loads a path that does not exist and checks the blank glyphs
 * used in its place.
 */
#include "platform/render/Font.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

class RenderFont : public testing::Test {
protected:
    // Baking happens once here rather than before each test.
    static void SetUpTestSuite() { font_ = Font::Load(Font::kDefaultPath, 32, log_); }
    // Releases the font when the suite ends instead of at program exit.
    static void TearDownTestSuite() { font_.reset(); }
    static Rect Bounds(std::string_view text, TextAnchor anchor = TextAnchor::UpperLeft,
                       float characterSize = 1.0f) {
        return font_->Layout(text, characterSize, 1.0f, anchor, TextAlignment::Left).bounds;
    }
    static inline Log log_;
    static inline std::shared_ptr<Font> font_;
};

TEST_F(RenderFont, BakesAsciiAndSomeLatin1IntoTheAtlas) {
    ASSERT_TRUE(font_->loaded());
    EXPECT_EQ(log_.errorCount(), 0);
    EXPECT_GT(font_->atlas()->width(), 1);
    EXPECT_GT(font_->ascent(), 0);
    EXPECT_LT(font_->descent(), 0);
    // Descent is negative, so the subtraction adds the parts above and below the baseline, which
    // together make up the baked 32 pixels.
    EXPECT_NEAR(font_->ascent() - font_->descent(), 32.0f, 0.5f);
    // The root sign lies outside Latin-1, so the atlas must hold more than that block.
    for (char32_t c : {U'A', U'z', U'~', U'é', U'×', U'√'}) {
        const Font::Glyph* g = font_->FindGlyph(c);
        ASSERT_NE(g, nullptr) << static_cast<int>(c);
        EXPECT_TRUE(g->hasInk());
        EXPECT_GT(g->advance, 0);
        EXPECT_LT(g->uvMin.x, g->uvMax.x);
        EXPECT_LT(g->uvMin.y, g->uvMax.y);
    }
    // A space must have a glyph, since it still takes part in layout, but there is nothing to draw
    // for it.
    ASSERT_NE(font_->FindGlyph(U' '), nullptr);
    EXPECT_FALSE(font_->FindGlyph(U' ')->hasInk());
}

TEST_F(RenderFont, BoundsGrowWithTextAndLinesAndScaleWithCharacterSize) {
    Rect a = Bounds("A"), ab = Bounds("AB"), abc = Bounds("ABC");
    EXPECT_LT(a.width, ab.width);
    EXPECT_LT(ab.width, abc.width);
    // Height follows from the number of lines, not from the letters in them.
    EXPECT_FLOAT_EQ(a.height, ab.height);
    Rect two = Bounds("ABC\nA");
    // The widest line sets the width, so the shorter second line adds nothing.
    EXPECT_FLOAT_EQ(two.width, abc.width);
    // lineHeight is in baked pixels; dividing by 32 gives the step at character size 1.
    EXPECT_NEAR(two.height, abc.height + font_->lineHeight() / 32.0f, 1e-4f);
    // The trailing newline opens an empty third line, which is counted.
    EXPECT_EQ(font_->Layout("ABC\nA\n", 1, 1, TextAnchor::UpperLeft, TextAlignment::Left).lineCount,
              3);
    Rect big = Bounds("ABC", TextAnchor::UpperLeft, 3.0f);
    EXPECT_NEAR(big.width, abc.width * 3, 1e-4f);
    EXPECT_NEAR(big.height, abc.height * 3, 1e-4f);
    EXPECT_NEAR(abc.height, 1.0f, 0.02f);  // one line is one character size tall
    EXPECT_EQ(font_->Layout("ABC", 1, 1, TextAnchor::UpperLeft, TextAlignment::Left).quads.size(),
              3u);
    // Three characters but two quads, because the space has no ink. The two UTF-8 bytes of the
    // accented letter make one glyph.
    EXPECT_EQ(font_->Layout("A é", 1, 1, TextAnchor::UpperLeft, TextAlignment::Left).quads.size(),
              2u);
}

TEST_F(RenderFont, AnchorsPlaceTheBlockAroundTheOrigin) {
    struct Case {
        TextAnchor anchor;
        float fx, fy;  // the origin's place in the block: 0 left/bottom .. 1 right/top
    };
    const Case cases[] = {
        {TextAnchor::UpperLeft, 0, 1},          {TextAnchor::UpperCenter, 0.5f, 1},
        {TextAnchor::UpperRight, 1, 1},         {TextAnchor::MiddleLeft, 0, 0.5f},
        {TextAnchor::MiddleCenter, 0.5f, 0.5f}, {TextAnchor::MiddleRight, 1, 0.5f},
        {TextAnchor::LowerLeft, 0, 0},          {TextAnchor::LowerCenter, 0.5f, 0},
        {TextAnchor::LowerRight, 1, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        Font::TextLayout layout =
            font_->Layout("Hello\nroad", 2.0f, 1.0f, c.anchor, TextAlignment::Left);
        const Rect& b = layout.bounds;
        // The left edge sits fx widths left of the origin: with fx = 1 the block spans -width to
        // 0, with 0.5 it is centred.
        EXPECT_NEAR(b.x, -c.fx * b.width, 1e-4f);
        EXPECT_NEAR(b.y, -c.fy * b.height, 1e-4f);
        for (const Font::Quad& q : layout.quads) {  // ink stays in the block, give or take a pixel
            EXPECT_GE(q.min.x, b.x - 0.1f);
            EXPECT_LE(q.max.x, b.xMax() + 0.1f);
            EXPECT_GE(q.min.y, b.y - 0.1f);
            EXPECT_LE(q.max.y, b.yMax() + 0.1f);
        }
    }
}

TEST_F(RenderFont, AlignmentMovesShortLinesWithinTheBlock) {
    auto secondLineX = [](TextAlignment alignment) {
        auto layout = font_->Layout("WWWW\nI", 1, 1, TextAnchor::UpperLeft, alignment);
        return layout.quads.back();
    };
    Rect block = Bounds("WWWW\nI");
    Font::Quad left = secondLineX(TextAlignment::Left), center = secondLineX(TextAlignment::Center),
               right = secondLineX(TextAlignment::Right);
    EXPECT_LT(left.max.x, block.width * 0.25f);
    EXPECT_NEAR((center.min.x + center.max.x) * 0.5f, block.width * 0.5f, 0.1f);
    EXPECT_GT(right.min.x, block.width * 0.75f);
}

TEST(RenderFontMissing, MissingFileLogsAndLaysOutBlankGlyphs) {
    Log log;
    log.SetStderrEnabled(false);
    // Load still returns a usable object after a failure, so callers can lay out text without a
    // null check.
    auto font = Font::Load("/no/such/font.ttf", 20, log);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->loaded());
    EXPECT_EQ(log.errorCount(), 1);
    auto layout = font->Layout("abc\nd", 20, 1, TextAnchor::LowerLeft, TextAlignment::Left);
    EXPECT_TRUE(layout.quads.empty());
    // A blank glyph is half the character size wide: three of 10 give 30. Two lines of 20 give the
    // height of 40.
    EXPECT_FLOAT_EQ(layout.bounds.width, 30.0f);
    EXPECT_FLOAT_EQ(layout.bounds.height, 40.0f);
    EXPECT_EQ(font->FindGlyph(U'a'), nullptr);
}

}  // namespace
}  // namespace sb
