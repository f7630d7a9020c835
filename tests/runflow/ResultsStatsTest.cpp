// The pause screen's "run so far" panel: the tracker's figures rounded down, the player's coins,
// the multiplier and the first achievement not yet earned, written once at start.
#include "runflow/ResultsStats.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>

#include "TestEngine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "progression/AchievementItem.h"
#include "progression/ScoreAndAchievements.h"
#include "run/PlayerRunController.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

// The earned sets below use indices 0 to 7, and the "all earned" case lists every one, so a change
// here needs those cases changed too.
constexpr int kItems = 8;

// Gives one JSON object with no comma after it; callers add the separators. Both arguments are
// pasted in unescaped, so a quote or backslash in them would break the scene text.
std::string Text(const std::string& name, const std::string& text) {
    return R"({"name": ")" + name + R"(", "components": [{"type": "TextMesh", "text": ")" + text +
           R"("}, {"type": "MeshRenderer"}]})";
}

// The tracker and player stay disabled so their own start and update leave the figures set by
// the test; the panel's texts start as "scene".
std::string SceneText(bool withTracker, bool withPlayer) {
    std::string items, refs;
    // Builds the item objects and the references to them side by side, in the same order. The
    // paths start at /ScoreTrackerObject, so the items must be added as that object's children.
    for (int k = 0; k < kItems; ++k) {
        const std::string name = "Item" + std::to_string(k);
        items +=
            (k ? "," : "") + std::string(R"({"name": ")") + name +
            R"(", "components": [{"type": "AchievementItem", "title": "Title )" +
            std::to_string(k) + R"(", "description": "Description )" + std::to_string(k) +
            R"(", "prefKey": "Key)" + std::to_string(k) +
            R"(", "icon": "AchievementCoinsLocked", "bannerIcon": "AchievementCoinsEarned"}]})";
        refs += (k ? "," : "") + std::string("\"/ScoreTrackerObject/") + name + "\"";
    }
    std::string scene = R"({"objects": [)";
    // Each optional object ends with its own comma. This stays valid JSON in all four combinations
    // because the panel always follows as the last object. Without the tracker the items are left
    // out as well.
    if (withTracker)
        scene += R"({"name": "ScoreTrackerObject", "components": [{"type": "ScoreAndAchievements",
            "enabled": false, "achievementItems": [)" +
                 refs + R"(]}], "children": [)" + items + "]},";
    if (withPlayer)
        scene += R"({"name": "PlayerObject", "components": [
            {"type": "PlayerRunController", "enabled": false}]},)";
    scene += R"({"name": "Panel", "components": [{"type": "ResultsStats",
        "scoreText": "/Panel/Score", "distanceText": "/Panel/Distance", "coinsText": "/Panel/Coins",
        "multiplierText": "/Panel/Multiplier", "nextAchievementPanel": "/Panel/Next"}],
      "children": [)" +
             Text("Score", "scene") + "," + Text("Distance", "scene") + "," +
             Text("Coins", "scene") + "," + Text("Multiplier", "scene") + R"(,
        {"name": "Next", "children": [)" +
             Text("AchievementTitleChild", "scene") + "," +
             Text("AchievementDescriptionChild", "scene") + R"(,
          {"name": "AchievementIconChild", "components": [
            {"type": "MeshRenderer", "sharedMaterial": "ui/RowIcon"}]}]}]}]})";
    return scene;
}

struct PanelRig {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);

    // Loads the scene but steps no frame, so a test can still set figures and prefs before the
    // panel reads them at its start.
    PanelRig(bool withTracker, bool withPlayer) {
        test::AddSceneText(*engine, SceneText(withTracker, withPlayer));
    }
    // Null when the scene was built without the tracker.
    ScoreAndAchievements* Tracker() const {
        GameObject* o = engine->scene().Find(ids::ScoreTrackerObject);
        return o ? o->GetComponent<ScoreAndAchievements>() : nullptr;
    }
    PlayerRunController* Player() const {
        GameObject* o = engine->scene().Find(ids::PlayerObject);
        return o ? o->GetComponent<PlayerRunController>() : nullptr;
    }
    // The path is relative to the panel and may go deeper, as in "Next/AchievementTitleChild". The
    // object must exist and carry a TextMesh, since neither is checked.
    std::string Shown(const std::string& path) const {
        return engine->scene().Find("/Panel/" + path)->GetComponent<TextMesh>()->text();
    }
    std::string IconName() const {
        auto* r =
            engine->scene().Find("/Panel/Next/AchievementIconChild")->GetComponent<Renderer>();
        // An empty name stands for no texture, so a lost icon fails the comparison instead of
        // dereferencing null.
        auto texture = r->drawMaterial(0)->GetTexture(ids::TexturePropertyB);
        return texture ? texture->name() : "";
    }
};

TEST(ResultsStatsTest, FiguresAreRoundedDownPlainDecimals) {
    struct Case {
        float score, distance;
        int coins, multiplier;
        std::string scoreText, distanceText, coinsText, multiplierText;
    };
    // The first case tells rounding down from rounding to nearest: 12.99 gives 12, not 13, and
    // 99.9 gives 99, not 100. The last goes past the int range: the score 3.0e9 is shown in full,
    // while the distance 1.0e12 stops at 2147483647. It also shows that long numbers get no
    // separators or exponent.
    for (const Case& c :
         {Case{12.99f, 99.9f, 42, 13, "12", "99 m", "42", "x13"},
          Case{0.0f, 0.0f, 0, 10, "0", "0 m", "0", "x10"},
          Case{3.0e9f, 1.0e12f, 1234567, 41, "3000000000", "2147483647 m", "1234567", "x41"}}) {
        SCOPED_TRACE(c.scoreText);
        PanelRig rig(true, true);
        // The figures must be in place before the first step, because the panel writes its texts
        // only once.
        rig.Tracker()->score = c.score;
        rig.Tracker()->distance = c.distance;
        rig.Tracker()->scoreMultiplier = c.multiplier;
        rig.Player()->coins = c.coins;
        rig.engine->Step(test::kFrame);
        EXPECT_EQ(rig.Shown("Score"), c.scoreText);
        EXPECT_EQ(rig.Shown("Distance"), c.distanceText);
        EXPECT_EQ(rig.Shown("Coins"), c.coinsText);
        EXPECT_EQ(rig.Shown("Multiplier"), c.multiplierText);
    }
}

TEST(ResultsStatsTest, NextGoalIsTheFirstItemNotEarned) {
    struct Case {
        std::set<int> earned;
        std::string title;  // "scene": the panel is left as it was
    };
    // With 0 and 2 earned the goal is item 1, so the search takes the first gap, not the item
    // after the last one earned. The first case leaves a single gap at 5, with earned items on
    // both sides. With all eight earned there is no goal.
    for (const Case& c : {Case{{0, 1, 2, 3, 4, 6, 7}, "Title 5"}, Case{{}, "Title 0"},
                          Case{{0, 2}, "Title 1"}, Case{{0, 1, 2, 3, 4, 5, 6, 7}, "scene"}}) {
        SCOPED_TRACE(c.title);
        PanelRig rig(true, true);
        // Earned state lives in the prefs under each item's prefKey, so "Key5" set to 1 marks item
        // 5.
        for (int k : c.earned)
            rig.engine->prefs().SetInt("Key" + std::to_string(k), 1);
        rig.engine->Step(test::kFrame);
        EXPECT_EQ(rig.Shown("Next/AchievementTitleChild"), c.title);
        // With no goal left the icon is untouched too: RowIconBlank is the texture the scene's
        // ui/RowIcon material starts with.
        if (c.title == "scene") {
            EXPECT_EQ(rig.Shown("Next/AchievementDescriptionChild"), "scene");
            EXPECT_EQ(rig.IconName(), "RowIconBlank");
        } else {
            // "Title " is six characters long, so substr(6) of "Title 5" leaves "5" and the
            // expected text is "Description 5". This checks that title and description come from
            // the same item.
            EXPECT_EQ(rig.Shown("Next/AchievementDescriptionChild"),
                      "Description " + c.title.substr(6));
            EXPECT_EQ(rig.IconName(), "AchievementCoinsLocked");  // its icon, not the banner's
        }
    }
}

TEST(ResultsStatsTest, MissingTrackerOrPlayerLeavesTheirTexts) {
    struct Case {
        bool tracker, player;
        bool figuresShown, coinsShown;
    };
    // Both objects present is covered by the tests above; these are the other three combinations.
    // The trace prints tracker then player, so "01" means only the player exists.
    for (const Case& c : {Case{false, true, false, true}, Case{true, false, true, false},
                          Case{false, false, false, false}}) {
        SCOPED_TRACE(std::to_string(c.tracker) + std::to_string(c.player));
        PanelRig rig(c.tracker, c.player);
        if (c.player) rig.Player()->coins = 7;
        rig.engine->Step(test::kFrame);
        // A second frame checks that a missing object does no harm after the start either.
        rig.engine->Step(test::kFrame);
        // Only a change from "scene" is checked here, not the values. The next goal goes with the
        // tracker's figures because the item list belongs to the tracker; the coins depend on the
        // player alone.
        EXPECT_EQ(rig.Shown("Score") != "scene", c.figuresShown);
        EXPECT_EQ(rig.Shown("Distance") != "scene", c.figuresShown);
        EXPECT_EQ(rig.Shown("Multiplier") != "scene", c.figuresShown);
        EXPECT_EQ(rig.Shown("Next/AchievementTitleChild") != "scene", c.figuresShown);
        EXPECT_EQ(rig.Shown("Coins") != "scene", c.coinsShown);
    }
}

}  // namespace
}  // namespace sb
