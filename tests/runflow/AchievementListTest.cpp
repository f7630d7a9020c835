// The achievement list: its rows, the drag through the press ray of the main camera with the
// clamp of the anchor's target, the scrollbar, the ease after the release, a press that begins
// off the list, the drag under a perspective camera; and the main menu's list, whose items must
// be RunScene's.
#include "runflow/AchievementList.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "TestEngine.h"
#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "platform/render/Material.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "progression/AchievementItem.h"
#include "progression/ScoreAndAchievements.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

constexpr float kCentreX = 320.0f, kCentreY = 480.0f;

// The camera (tagged MainCamera) at the origin looks along +z. The list hangs under the anchor;
// its hit area (a collider named like the list) is a 200 x 200 plate 10 units ahead, except
// for a small plate at the left edge named otherwise, nearer to the camera. The row template
// is an inactive scene object.
std::string SceneText(bool orthographic, int itemCount) {
    std::string items, refs;
    for (int k = 0; k < itemCount; ++k) {
        const std::string name = "Item" + std::to_string(k);
        items +=
            (k ? "," : "") + std::string(R"({"name": ")") + name +
            R"(", "components": [{"type": "AchievementItem", "title": "Title )" +
            std::to_string(k) + R"(", "description": "Description", "prefKey": "Key)" +
            std::to_string(k) +
            R"(", "icon": "AchievementScoreLocked", "bannerIcon": "AchievementScoreEarned"}]})";
        refs += (k ? "," : "") + std::string("\"/Items/") + name + "\"";
    }
    const std::string camera =
        orthographic ? R"("orthographic": true, "orthographicSize": 50)" : R"("fieldOfView": 60)";
    return R"({"objects": [
      {"name": "ListCamera", "tag": "MainCamera", "components": [{"type": "Camera", )" +
           camera + R"(, "farClipPlane": 100}]},
      {"name": "Items", "children": [)" +
           items + R"(]},
      {"name": "RowTemplate", "active": false, "children": [
        {"name": "AchievementTitleChild", "components": [{"type": "TextMesh"}, {"type": "MeshRenderer"}]},
        {"name": "AchievementDescriptionChild", "components": [{"type": "TextMesh"}, {"type": "MeshRenderer"}]},
        {"name": "AchievementIconChild", "components": [{"type": "MeshRenderer", "sharedMaterial": "ui/RowIcon"}]}]},
      {"name": "AchievementListAnchor", "position": [0, 6.84, 2], "children": [
        {"name": "ListObject", "position": [0, 0, 8], "scale": [3, 3, 1], "components": [
          {"type": "AchievementList", "items": [)" +
           refs + R"(], "rowPrefab": "/RowTemplate", "scrollbar": "/Track/Thumb"}]}]},
      {"name": "ListObject", "position": [0, 0, 10],
       "components": [{"type": "BoxCollider", "size": [200, 200, 0.1]}]},
      {"name": "OtherPlate", "position": [-1000, 0, 5],
       "components": [{"type": "BoxCollider", "size": [1, 1, 0.1]}]},
      {"name": "Track", "children": [{"name": "Thumb", "position": [4, 1.241, 0]}]}
    ]})";
}

struct ListRig {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    AchievementList* list = nullptr;
    Transform* anchor = nullptr;
    Transform* thumb = nullptr;
    Camera* camera = nullptr;

    explicit ListRig(bool orthographic = true, int itemCount = 3) {
        test::AddSceneText(*engine, SceneText(orthographic, itemCount));
        Scene& s = engine->scene();
        list = s.Find("/AchievementListAnchor/ListObject")->GetComponent<AchievementList>();
        anchor = &s.Find(ids::AchievementListAnchor)->transform();
        thumb = &s.Find("/Track/Thumb")->transform();
        camera = s.Find("ListCamera")->GetComponent<Camera>();
        Step();  // start: rows built
        Step();  // the colliders take their poses in a fixed step
    }
    void Step(int frames = 1) { test::StepFrames(*engine, frames); }
    void Down(float x, float y) {
        engine->input().QueueEvent(InputEvent::TouchDown(0, x, y));
        Step();
    }
    void Move(float x, float y) {
        engine->input().QueueEvent(InputEvent::TouchMove(0, x, y));
        Step();
    }
    void Up(float x, float y) {
        engine->input().QueueEvent(InputEvent::TouchUp(0, x, y));
        Step();
    }
    // One stroke from the centre by dy pixels, in four moves.
    void Drag(float dy) {
        Down(kCentreX, kCentreY);
        for (int i = 1; i <= 4; ++i)
            Move(kCentreX, kCentreY + dy * static_cast<float>(i) / 4.0f);
        Up(kCentreX, kCentreY + dy);
    }
};

TEST(AchievementListTest, RowsHangDownFromTheListWithTheirItemsAndEarnedState) {
    auto engine = test::MakeEngine(SB_CONTENT_DIR);
    engine->prefs().SetInt("Key1", 1);
    test::AddSceneText(*engine, SceneText(true, 31));
    test::StepFrames(*engine, 1);
    Transform& list = engine->scene().Find("/AchievementListAnchor/ListObject")->transform();
    ASSERT_EQ(list.children().size(), 31u);
    const Transform& last = *list.children().back();
    EXPECT_NEAR(last.localPosition().y, -18.0f, 1e-4f);
    EXPECT_NEAR(last.localPosition().x, 0.0f, 1e-5f);
    EXPECT_NEAR(last.localPosition().z, 0.0f, 1e-5f);
    EXPECT_TRUE(last.gameObject().activeInHierarchy());
    EXPECT_EQ(list.GetComponent<AchievementList>()->rowCount, 31);
    auto icon = [&](int row) {
        const Transform* child =
            list.children()[static_cast<size_t>(row)]->Find(ids::AchievementIconChild);
        return child->GetComponent<Renderer>()
            ->drawMaterial(0)
            ->GetTexture(ids::TexturePropertyB)
            ->name();
    };
    EXPECT_EQ(icon(0), "AchievementScoreLocked");
    EXPECT_EQ(icon(1), "AchievementScoreEarned");
    const Transform* title = list.children()[30]->Find(ids::AchievementTitleChild);
    EXPECT_EQ(title->GetComponent<TextMesh>()->text(), "Title 30");
    EXPECT_FLOAT_EQ(list.GetComponent<AchievementList>()->targetY, 6.84f);
}

TEST(AchievementListTest, DragsStopAtBothEndsAndTheScrollbarFollows) {
    struct Case {
        float dy;  // pixels; the orthographic view is 100 units over 960 pixels
        float target, scrollbar;
    };
    for (const Case& c : {Case{960.0f, 61.64f, -2.444f}, Case{-960.0f, 6.84f, 1.241f}}) {
        SCOPED_TRACE(c.dy);
        ListRig rig;
        if (c.dy < 0) rig.Drag(960.0f);  // from the far end back to the top
        rig.Drag(c.dy);
        EXPECT_FLOAT_EQ(rig.list->targetY, c.target);
        rig.Step(300);
        EXPECT_NEAR(rig.anchor->position().y, c.target, 1e-3f);
        EXPECT_NEAR(rig.thumb->localPosition().y, c.scrollbar, 2e-3f);
        EXPECT_FLOAT_EQ(rig.thumb->localPosition().x, 4.0f);
    }
    EXPECT_NEAR(AchievementList::ScrollbarRestY(61.64f), -2.444f, 1e-3f);
}

TEST(AchievementListTest, PressOffTheListNeverScrolls) {
    ListRig rig;
    // A press whose ray hits nothing (above the hit area), then moves over the list: no drag.
    const float start = rig.list->targetY;
    rig.Down(kCentreX, 1500.0f);
    rig.Move(kCentreX, kCentreY);
    rig.Move(kCentreX, kCentreY + 300.0f);
    EXPECT_FALSE(rig.list->dragging);
    EXPECT_FLOAT_EQ(rig.list->targetY, start);
    rig.Up(kCentreX, kCentreY + 300.0f);

    // A press that hits another collider first.
    rig.engine->scene().Find("OtherPlate")->transform().setPosition(Vector3(0.0f, 0.0f, 5.0f));
    rig.Step();
    rig.Down(kCentreX, kCentreY);
    rig.Move(kCentreX, kCentreY + 300.0f);
    EXPECT_FALSE(rig.list->dragging);
    EXPECT_FLOAT_EQ(rig.list->targetY, start);
}

TEST(AchievementListTest, AfterTheReleaseTheAnchorKeepsEasing) {
    ListRig rig;
    rig.Down(kCentreX, kCentreY);
    rig.Move(kCentreX, kCentreY + 96.0f);  // 10 units up
    rig.Up(kCentreX, kCentreY + 96.0f);
    EXPECT_FALSE(rig.list->dragging);
    EXPECT_NEAR(rig.list->targetY, 16.84f, 1e-3f);
    EXPECT_NEAR(rig.anchor->localPosition().z, AchievementList::kDragZ, 1e-5f);
    const float before = rig.anchor->position().y;
    EXPECT_LT(before, 16.0f);
    rig.Step(10);
    const float later = rig.anchor->position().y;
    EXPECT_GT(later, before);
    EXPECT_NEAR(rig.list->targetY, 16.84f, 1e-3f);
    rig.Step(300);
    EXPECT_NEAR(rig.anchor->position().y, 16.84f, 1e-3f);
}

TEST(AchievementListTest, DragUnderAPerspectiveCamera) {
    ListRig rig(false);
    // The hit area's face is 9.95 units ahead: the view there is 2 × 9.95 × tan 30° = 11.489
    // units high.
    rig.Down(kCentreX + 100.0f, kCentreY - 200.0f);
    EXPECT_TRUE(rig.list->dragging);
    EXPECT_NEAR(rig.list->targetY, 6.84f, 1e-3f);  // the press itself moves nothing
    rig.Move(kCentreX + 100.0f, kCentreY - 104.0f);
    EXPECT_NEAR(rig.list->targetY, 6.84f + 96.0f * 11.489f / 960.0f, 1e-3f);
}

// The main menu's list carries its own 31 items: they must match RunScene's, item by item.
TEST(AchievementListContent, MenuListItemsMatchTheRunScene) {
    auto engine = test::MakeEngine(SB_CONTENT_DIR);
    engine->scene().LoadLevel(ids::RunScene);
    test::StepFrames(*engine, 1);
    const auto* tracker =
        engine->scene().Find(ids::ScoreTrackerObject)->GetComponent<ScoreAndAchievements>();
    ASSERT_EQ(tracker->achievementItems.size(), 31u);
    GameObject* screen = engine->content().Prefab("AchievementsScreen");
    ASSERT_NE(screen, nullptr);
    // The list's own object; its hit area shares the name but carries no list.
    const auto* list = screen->transform().GetComponentInChildren<AchievementList>(true);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->items.size(), 31u);
    EXPECT_TRUE(list->rowPrefab);
    EXPECT_TRUE(list->scrollbar);
    for (size_t k = 0; k < 31; ++k) {
        SCOPED_TRACE(k);
        const auto* menu = list->items[k]->GetComponent<AchievementItem>();
        const auto* run = tracker->achievementItems[k]->GetComponent<AchievementItem>();
        ASSERT_NE(menu, nullptr);
        ASSERT_NE(run, nullptr);
        EXPECT_EQ(menu->title, run->title);
        EXPECT_EQ(menu->description, run->description);
        EXPECT_EQ(menu->prefKey, run->prefKey);
        EXPECT_EQ(menu->prefKey, keys::Achievements[k].name);
        EXPECT_EQ(menu->icon, run->icon);
        EXPECT_EQ(menu->bannerIcon, run->bannerIcon);
    }
}

}  // namespace
}  // namespace sb
