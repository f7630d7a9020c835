#include <gtest/gtest.h>

#include "TestEngine.h"
#include "platform/core/Handle.h"
#include "world/RunDirector.h"

namespace sb {
namespace {

// A sweeper on the default layer (it meets every layer, so only the component's own road test
// decides) moves over three static boxes: a road piece's surface, a road piece's zone marker and
// a box of the player layer under a player-layer parent.
constexpr const char* kScene = R"({"objects": [
  {"name": "DirectorObject", "components": [{"type": "RunDirector", "enabled": false}]},
  {"name": "Sweeper", "position": [-20, 0, 0], "components": [
    {"type": "Rigidbody", "isKinematic": true, "useGravity": false},
    {"type": "BoxCollider", "isTrigger": true, "size": [2, 4, 4]},
    {"type": "DirectorFlagTrigger"}]},
  {"name": "Piece", "layer": "Road", "children": [
    {"name": "Surface", "layer": "Road", "position": [0, 0, 0],
     "components": [{"type": "BoxCollider"}]}]},
  {"name": "Junction", "layer": "Road", "children": [
    {"name": "Marker", "layer": "Road", "tag": "ZoneClearTag", "position": [10, 0, 0],
     "components": [{"type": "BoxCollider", "isTrigger": true}]}]},
  {"name": "Rig", "layer": "Player", "children": [
    {"name": "Body", "layer": "Player", "position": [20, 0, 0],
     "components": [{"type": "BoxCollider"}]}]}
]})";

TEST(DirectorFlagTriggerTest, RemovesRoadContentOnlyAndClearsTheZone) {
    auto engine = test::MakeEngine();
    test::AddSceneText(*engine, kScene);
    Scene& scene = engine->scene();
    auto* director = scene.Find("DirectorObject")->GetComponent<RunDirector>();
    Handle<GameObject> piece(scene.Find("Piece")), surface(scene.Find("Piece/Surface"));
    Handle<GameObject> junction(scene.Find("Junction"));
    Handle<GameObject> rig(scene.Find("Rig")), body(scene.Find("Rig/Body"));
    Transform& sweeper = scene.Find("Sweeper")->transform();
    engine->Step(test::kFrame);

    sweeper.setPosition({0, 0, 0});
    test::StepFrames(*engine, 3);
    EXPECT_FALSE(surface);
    EXPECT_FALSE(piece);
    EXPECT_TRUE(director->zoneActive);  // a surface leaves the zone flag alone

    sweeper.setPosition({10, 0, 0});
    test::StepFrames(*engine, 3);
    EXPECT_FALSE(junction);
    EXPECT_FALSE(director->zoneActive);

    sweeper.setPosition({20, 0, 0});
    test::StepFrames(*engine, 3);
    EXPECT_TRUE(body);
    EXPECT_TRUE(rig);
}

}  // namespace
}  // namespace sb
