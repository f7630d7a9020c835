// 3D text meshes and screen overlays: bounds, glyph meshes, placement on screen.
#include "platform/render/TextMesh.h"

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/ScreenText.h"
#include "platform/render/ScreenTexture.h"

namespace sb {
namespace {

TEST(RenderTextMesh, BoundsFollowTextAndAnchorAndTheMeshIsRebuiltOnChange) {
    auto engine = test::MakeEngine();
    auto* text = engine->scene().CreateObject("Label").AddComponent<TextMesh>();
    text->setCharacterSize(2.0f);
    text->setText("A");
    Rect one = text->bounds();
    // A single line is about as tall as the character size.
    EXPECT_NEAR(one.height, 2.0f, 0.05f);
    // A glyph takes four vertices and two triangles, so "AAAA" below needs 16 and 8.
    EXPECT_EQ(text->mesh()->vertexCount(), 4u);
    uint64_t meshVersion = text->mesh()->version();

    text->setText("AAAA");
    Rect four = text->bounds();
    EXPECT_NEAR(four.width, one.width * 4, 1e-3f);
    EXPECT_EQ(four.height, one.height);
    EXPECT_EQ(text->mesh()->vertexCount(), 16u);
    EXPECT_EQ(text->mesh()->triangleCount(), 8u);
    // The version shows that the glyphs were rebuilt, whether or not the mesh object is the same
    // one.
    EXPECT_GT(text->mesh()->version(), meshVersion);

    struct Case {
        TextAnchor anchor;
        float x, y;  // lower-left corner in units of the block's size
    };
    // The anchor is the point of the block that sits at the origin. With UpperLeft the block hangs
    // below it, so a block 2 high has its lower edge at -2; with LowerRight the block lies wholly
    // to the left.
    for (Case c : {Case{TextAnchor::UpperLeft, 0, -1}, Case{TextAnchor::MiddleCenter, -0.5f, -0.5f},
                   Case{TextAnchor::LowerRight, -1, 0}}) {
        text->setAnchor(c.anchor);
        Rect b = text->bounds();
        EXPECT_NEAR(b.x, c.x * four.width, 1e-3f) << static_cast<int>(c.anchor);
        EXPECT_NEAR(b.y, c.y * four.height, 1e-3f) << static_cast<int>(c.anchor);
        EXPECT_EQ(b.width, four.width);
    }

    uint64_t version = text->version();
    text->setText("AAAA");
    // Setting the text it already has must not count as a change.
    EXPECT_EQ(text->version(), version);
    text->setColor(Color::red());
    EXPECT_GT(text->version(), version);
    // The text colour ends up in the mesh's vertex colours.
    EXPECT_EQ(text->mesh()->colors().front(), Color32(255, 0, 0, 255));
}

TEST(RenderTextMesh, ACopyBuildsItsOwnMesh) {
    auto engine = test::MakeEngine();
    auto* text = engine->scene().CreateObject("Label").AddComponent<TextMesh>();
    text->setText("Hi");
    auto* copy = engine->scene().Instantiate(text->gameObject()).GetComponent<TextMesh>();
    copy->setText("Hello");
    // With a shared mesh, the longer text would also show on the original, which must keep 2
    // glyphs times 4 vertices. The font, in contrast, is shared.
    EXPECT_NE(copy->mesh(), text->mesh());
    EXPECT_EQ(text->mesh()->vertexCount(), 8u);
    EXPECT_EQ(copy->font(), text->font());
}

TEST(RenderScreenOverlay, ScreenTextureRectFromPositionScaleAndInset) {
    auto engine = test::MakeEngine();
    engine->input().SetScreenSize(800, 600);
    GameObject& o = engine->scene().CreateObject("Overlay");
    auto* overlay = o.AddComponent<ScreenTexture>();
    struct Case {
        Vector3 position, scale;
        Rect inset, expected;
    };
    // The scaled screen size is centred on the position, then the inset shifts the corner and adds
    // to the size. In the last case the scale is 0, so x is 0.5 * 800 - 10 = 390, y is 0.5 * 600 -
    // 5 = 295, and the size is the inset's own 20 by 10.
    for (const Case& c : {
             Case{{0.5f, 0.5f, 0}, {1, 1, 1}, {}, {0, 0, 800, 600}},
             Case{{0, 0, 0}, {0, 0, 1}, {603, 27, 165, 104}, {603, 27, 165, 104}},
             Case{{0.5f, 0.5f, 0}, {0, 0, 1}, {-10, -5, 20, 10}, {390, 295, 20, 10}},
         }) {
        o.transform().setPosition(c.position);
        o.transform().setLocalScale(c.scale);
        overlay->setPixelInset(c.inset);
        EXPECT_EQ(overlay->ScreenRect(), c.expected) << c.expected.x << "," << c.expected.y;
    }
}

TEST(RenderScreenOverlay, ScreenTextSitsAtItsViewportPositionPlusPixelOffset) {
    auto engine = test::MakeEngine();
    engine->input().SetScreenSize(800, 600);
    GameObject& o = engine->scene().CreateObject("Score");
    o.transform().setPosition({0.5f, 1.0f, 2.0f});
    auto* text = o.AddComponent<ScreenText>();
    text->setText("123");
    text->setFontSize(20);
    text->setPixelOffset({-4, -8});
    text->setAnchor(TextAnchor::UpperCenter);
    // Position times screen size plus offset: 0.5 * 800 - 4 = 396 and 1.0 * 600 - 8 = 592.
    EXPECT_EQ(text->ScreenOrigin(), Vector2(396, 592));
    Rect r = text->ScreenRect();
    // UpperCenter puts the origin in the middle of the top edge. Since y grows upwards, that edge
    // is yMax.
    EXPECT_NEAR(r.x + r.width * 0.5f, 396.0f, 1e-3f);
    EXPECT_NEAR(r.yMax(), 592.0f, 1e-3f);
    EXPECT_NEAR(r.height, 20.0f, 0.5f);
    // The layer is taken from the z of the object's position.
    EXPECT_EQ(text->layer(), 2.0f);
}

}  // namespace
}  // namespace sb
