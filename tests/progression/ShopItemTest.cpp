// A shop item's look by its place against the carousel centre (scale, lift, depth, light and the
// glow's limit), its state faces by kind and stored value, and the pulse highlight of the coin-pack
// models.
#include "progression/ShopItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "platform/render/Texture.h"
#include "progression/PulseHighlight.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

// An item of `kind` for `key` under a panel at world x 10; the centre stands where the measure is
// 0 for the item at its selector pose (local y -0.25, z -2.5).
struct ItemRig {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    ShopItem* item = nullptr;

    ItemRig(int kind, const std::string& key, int stored, bool storeIt = true) {
        // Stored before the scene is added, so the item finds the value from its first frame.
        if (storeIt) engine->prefs().SetInt(key, stored);
        // The first three terms are the squares of 10, 0.25 and 2.5, so they add up to the item's
        // squared distance from the world origin, 106.3125. A change to the panel's x or to the
        // selector pose needs the same change here, or the centred checks drift off.
        const float cx = std::sqrt(100.0f + 0.0625f + 6.25f - ShopItem::kOffsetConstant);
        // The centre, the kind and the key are spliced into the text. The paths start at /Panel,
        // so renaming an object means changing its paths and the child names used by the helpers
        // below.
        test::AddSceneText(*engine, R"({"objects": [
          {"name": "ControlRootObject", "position": [)" +
                                        std::to_string(cx) + R"(, 0, 0]},
          {"name": "Panel", "position": [10, 0, 0], "children": [
            {"name": "CompareTextA", "components": [
              {"type": "MeshFilter", "mesh": "Quad"},
              {"type": "MeshRenderer", "sharedMaterial": "ui/ShopItemFace"},
              {"type": "ShopItem", "kind": )" +
                                        std::to_string(kind) + R"(, "prefKey": ")" + key +
                                        R"(",
               "activeTexture": "ShopFaceShieldOn", "inactiveTexture": "ShopFaceShieldOff",
               "levelBar": "/Panel/CompareTextA/LevelBar", "glowRenderer": "/Panel/CompareTextA/Glow",
               "countText": "/Panel/CompareTextA/CountText"}],
             "children": [
              {"name": "ShopChildA", "components": [{"type": "MeshRenderer", "sharedMaterial": "ui/ShopBackdrop"}]},
              {"name": "LevelBar", "components": [{"type": "MeshRenderer", "sharedMaterial": "ui/ShopLevelBar"}]},
              {"name": "Glow", "components": [{"type": "MeshRenderer", "sharedMaterial": "ui/ShopSelector"}]},
              {"name": "CountText", "components": [{"type": "TextMesh", "text": "?"},
                {"type": "MeshRenderer", "sharedMaterial": "ui/ShopCountText"}]}]}]}]})");
        item = engine->scene().Find(ids::CompareTextA)->GetComponent<ShopItem>();
        // One frame lets the item apply its look before a test reads it.
        Step(1);
    }
    void Step(int frames) { test::StepFrames(*engine, frames); }
    Renderer* RendererOf(const char* child) {
        // Null stands for the item itself. Other names must be direct children in the scene text
        // above, since the result is used without a check.
        Transform* t = child ? item->transform().Find(child) : &item->transform();
        return t->gameObject().GetComponent<Renderer>();
    }
    float Light(const char* child) {
        return RendererOf(child)->material()->GetFloat(ids::FloatPropertyA);
    }
    bool FaceActive() {
        // The face is told by which texture the material holds, so the item must have switched it
        // and not just changed its level.
        return RendererOf(nullptr)->material()->GetTexture(ids::TexturePropertyA) ==
               item->activeTexture;
    }
    float BarOffset() {
        // The bar shows a level by shifting its texture along x: 1 is empty and 0 is full.
        return RendererOf("LevelBar")->material()->GetTextureOffset(ids::TexturePropertyA).x;
    }
    std::string Count() {
        return item->transform().Find("CountText")->gameObject().GetComponent<TextMesh>()->text();
    }
};

TEST(ShopItem, AtTheCentreItStandsLargestLowestNearestAndFullyLitWhileItsGlowKeepsItsLimit) {
    ItemRig rig(ShopItem::kUpgrade, "ShieldLevel", 1);
    Transform& panel = *rig.item->transform().parent();
    // Far from the centre first: every part follows the light.
    panel.setPosition(Vector3(13.0f, 0, 0));
    rig.Step(2);
    const float far = rig.item->highlight * 4.0f;
    // A precondition: at or above the limit the next two comparisons would not show the parts
    // following the light.
    ASSERT_LT(far, ShopItem::kGlowLimit);
    EXPECT_NEAR(rig.Light("Glow"), far, 1e-5f);
    EXPECT_NEAR(rig.Light("LevelBar"), far, 1e-5f);

    panel.setPosition(Vector3(10, 0, 0));
    rig.Step(3);
    // The tolerance is wide because the centre's x goes through the scene text with six decimals
    // and the measure grows with squares, so it comes close to 0 rather than exactly there.
    EXPECT_NEAR(rig.item->centreOffset, 0.0f, 0.05f);
    EXPECT_NEAR(rig.item->highlightScale, 0.5f, 1e-4f);
    EXPECT_NEAR(rig.item->transform().localScale().x, 0.5f, 1e-4f);
    EXPECT_NEAR(rig.item->transform().localPosition().y, -0.25f, 1e-4f);
    EXPECT_NEAR(rig.item->transform().localPosition().z, -2.5f, 1e-3f);
    EXPECT_NEAR(rig.Light(nullptr), 1.0f, 1e-3f);
    // Above 0.9 the glow and the bar keep the last value they had at or below it.
    EXPECT_LE(rig.Light("Glow"), ShopItem::kGlowLimit);
    EXPECT_EQ(rig.Light("Glow"), rig.Light("LevelBar"));
    // The kept value is the far one or a brighter one reached on the way in, so it can't have
    // dropped.
    EXPECT_GE(rig.Light("Glow"), far);
}

TEST(ShopItem, TheMeasureChangesSignAcrossTheCentre) {
    // The centre is passed first and the item second. An item 0.49 towards higher x gives a
    // positive measure, one 0.51 towards lower x a negative one.
    const Vector3 centre(-84.99f, 0, 0);
    EXPECT_GT(ShopItem::CentreOffset(centre, Vector3(-84.5f, 0, 0)), 0.0f);
    EXPECT_LT(ShopItem::CentreOffset(centre, Vector3(-85.5f, 0, 0)), 0.0f);
}

TEST(ShopItem, StateFacesByKindAndStoredValue) {
    struct Case {
        int kind;
        const char* key;
        int stored;
        int level;  // as shown
        bool activeFace;
        float bar;          // upgrades only; < 0: not checked
        const char* count;  // consumables only
        bool childAShown;
    };
    // Only upgrades are clamped, to 0 to 5; a consumable keeps its full count of 12. The bar is
    // not a plain fraction of the level: 4 gives 0.2, as 1 - 4/5 would, but 1 gives 0.76 and not
    // 0.8. An empty consumable shows a single space instead of "0", and a coin pack has the active
    // face even with 0 stored. ShopChildA is visible for upgrades alone.
    const Case cases[] = {
        {ShopItem::kUpgrade, "ShieldLevel", 0, 0, false, 1.0f, nullptr, true},
        {ShopItem::kUpgrade, "ShieldLevel", 1, 1, true, 0.76f, nullptr, true},
        {ShopItem::kUpgrade, "ShieldLevel", 4, 4, true, 0.2f, nullptr, true},
        {ShopItem::kUpgrade, "ShieldLevel", 5, 5, true, 0.0f, nullptr, true},
        {ShopItem::kUpgrade, "ShieldLevel", 7, 5, true, 0.0f, nullptr, true},    // clamped
        {ShopItem::kUpgrade, "ShieldLevel", -1, 0, false, 1.0f, nullptr, true},  // clamped
        {ShopItem::kConsumable, "SecondChanceCount", 0, 0, false, -1, " ", false},
        {ShopItem::kConsumable, "SecondChanceCount", 12, 12, true, -1, "12", false},
        {ShopItem::kVehicle, "VehicleOwned07", 0, 0, false, -1, nullptr, false},
        {ShopItem::kVehicle, "VehicleOwned07", 1, 1, true, -1, nullptr, false},
        {ShopItem::kCoinPack, "ShopGroupKey1", 0, 0, true, -1, nullptr, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored));
        // The rig stores the value and runs one frame, so the look is already settled when the
        // checks start.
        ItemRig rig(c.kind, c.key, c.stored);
        EXPECT_EQ(rig.item->level, c.level);
        EXPECT_EQ(rig.FaceActive(), c.activeFace);
        if (c.bar >= 0.0f) {
            EXPECT_FLOAT_EQ(rig.BarOffset(), c.bar);
        }
        if (c.count) {
            EXPECT_EQ(rig.Count(), c.count);
        }
        EXPECT_EQ(rig.RendererOf("ShopChildA")->enabled(), c.childAShown);
    }
}

TEST(ShopItem, AnUpgradeShowsTheDescriptionOfItsLevelAndTheLastAboveFour) {
    // The lookup needs only the texts, so no engine or scene is built.
    ShopItem item;
    item.description0 = "d0";
    item.description1 = "d1";
    item.description4 = "d4";
    EXPECT_EQ(item.UpgradeDescription(0), "d0");
    EXPECT_EQ(item.UpgradeDescription(1), "d1");
    EXPECT_EQ(item.UpgradeDescription(4), "d4");
    // Descriptions run from 0 to 4 while levels go up to 5, so the top level reuses the last text,
    // and so does an unclamped 7.
    EXPECT_EQ(item.UpgradeDescription(5), "d4");
    EXPECT_EQ(item.UpgradeDescription(7), "d4");
}

TEST(PulseHighlight, HalfLevelHalvesBothTargetsSetsEveryRendererAndShowsAHiddenTarget) {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    // Target A starts hidden and the two targets have different sizes. Of the renderer slots only
    // numbers 0 and 10 are filled, so the component also has to cope with the gaps between them.
    test::AddSceneText(*engine, R"({"objects": [
      {"name": "Pack", "components": [{"type": "PulseHighlight", "level": 0.5,
         "scaleTargetA": "/Pack/A", "scaleTargetB": "/Pack/B",
         "renderer0": "/Pack/R0", "renderer10": "/Pack/R10"}],
       "children": [
        {"name": "A", "scale": [2, 2, 2], "components": [{"type": "MeshRenderer", "enabled": false}]},
        {"name": "B", "scale": [0.6, 0.6, 0.6], "components": [{"type": "MeshRenderer"}]},
        {"name": "R0", "components": [{"type": "MeshRenderer"}]},
        {"name": "R10", "components": [{"type": "MeshRenderer"}]}]}]})");
    // Two frames also guard against a scale that keeps shrinking: halving the current size twice
    // would leave A at 0.5 instead of 1.
    test::StepFrames(*engine, 2);
    Transform& pack = engine->scene().Find("Pack")->transform();
    auto renderer = [&](const char* n) {
        return pack.Find(n)->gameObject().GetComponent<Renderer>();
    };
    // Each target is scaled from its own starting size: 2 becomes 1, and 0.6 becomes 0.3.
    EXPECT_FLOAT_EQ(pack.Find("A")->localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(pack.Find("B")->localScale().y, 0.3f);
    EXPECT_TRUE(renderer("A")->enabled());
    // The level reaches the renderers unchanged, through a different material property from the
    // one that carries a shop item's light.
    EXPECT_FLOAT_EQ(renderer("R0")->material()->GetFloat(ids::FloatPropertyE), 0.5f);
    EXPECT_FLOAT_EQ(renderer("R10")->material()->GetFloat(ids::FloatPropertyE), 0.5f);
}

}  // namespace
}  // namespace sb
