// Whole runs of RunScene on a hand-laid track of the game's road pieces: a right turn, a left
// turn and a junction, with coins, pickups, a shield carrier and two jump obstacles. The test
// plays the swipes by writing the move commands at the right places, as the run controls do.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "run/PlayerRunController.h"
#include "run/VehicleBody.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

using test::kFrame;

// Road piece origins stand at height 0 (their surfaces lie at -3 + 0.5); pickups float at the
// vehicle's height. The straights' tile spawners are off: the track carries only its own objects.
// The track lies kTrackZ to the side of RunScene's own start of road, and the player starts on it;
// positions below are in the track's frame.
constexpr float kTrackZ = 100.0f;
constexpr const char* kTrack = R"({"objects": [{"name": "Track", "position": [0, 0, 100],
 "children": [
  {"prefab": "RoadStraight", "position": [0, 0, 0], "set": {"RoadTileSpawnerB": {"enabled": false}}},
  {"prefab": "RoadStraight", "position": [20, 0, 0], "set": {"RoadTileSpawnerB": {"enabled": false}}},
  {"prefab": "RoadStraight", "position": [40, 0, 0], "set": {"RoadTileSpawnerB": {"enabled": false}}},
  {"prefab": "RoadStraight", "position": [60, 0, 0], "set": {"RoadTileSpawnerB": {"enabled": false}}},
  {"prefab": "RoadStraight", "position": [80, 0, 0], "set": {"RoadTileSpawnerB": {"enabled": false}}},
  {"prefab": "RoadRightTurn", "position": [100, 0, 0]},
  {"prefab": "RoadStraight", "position": [100, 0, -20], "euler": [0, 90, 0], "set": {"RoadTileSpawnerB": {"enabled": false}}},
  {"prefab": "RoadStraight", "position": [100, 0, -40], "euler": [0, 90, 0], "set": {"RoadTileSpawnerB": {"enabled": false}}},
  {"prefab": "RoadLeftTurn", "position": [100, 0, -60], "euler": [0, 90, 0]},
  {"prefab": "RoadStraight", "position": [120, 0, -60], "set": {"RoadTileSpawnerB": {"enabled": false}}},
  {"prefab": "RoadStraight", "position": [140, 0, -60], "set": {"RoadTileSpawnerB": {"enabled": false}}},
  {"prefab": "RoadJunction", "position": [160, 0, -60]},
  {"prefab": "RoadStraight", "position": [160, 0, -40], "euler": [0, 270, 0], "set": {"RoadTileSpawnerB": {"enabled": false}}},
  {"prefab": "RoadStraight", "position": [160, 0, -20], "euler": [0, 270, 0], "set": {"RoadTileSpawnerB": {"enabled": false}}},

  {"prefab": "CoinObject", "position": [20, -1.9, 0]},
  {"prefab": "PickupName1A", "position": [26, -1.9, 0]},
  {"prefab": "PickupName2B", "position": [30, -1.9, 0]},
  {"prefab": "PickupName3A", "position": [34, -1.9, 0]},
  {"prefab": "ObstacleA", "position": [50, -2.5, 0], "euler": [0, 90, 0]},
  {"prefab": "CarrierContainerShield", "position": [70, -1.9, 0]},
  {"prefab": "CoinObject", "position": [100, -1.9, -25]},
  {"prefab": "PickupName1B", "position": [100, -1.9, -30]},
  {"prefab": "ObstacleC", "position": [100, -2.5, -40]},
  {"prefab": "CoinObject", "position": [125, -1.9, -60]}
]}]})";

struct Swipe {
    Vector3 at;  // the command is written when the rig comes within `reach` of this point
    float reach;
    int command;  // 1 jump, 2 left turn, 3 right turn
};

class VehicleRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        engine->prefs().SetInt(keys::RunIntroStep.name, 6);  // a normal run, not the intro
        engine->scene().LoadLevel(ids::RunScene);
        engine->Step(kFrame);
        test::AddSceneText(*engine, kTrack);
        run = engine->scene().Find(ids::PlayerObject)->GetComponent<PlayerRunController>();
        run->transform().setPosition(Vector3(0.0f, 0.0f, kTrackZ));
        body = engine->scene().Find(ids::PlayerChildName)->GetComponent<VehicleBody>();
    }

    // Runs up to `seconds` of game time, writing each swipe's command once when its place is
    // reached; stops early when the vehicle falls off, or when every swipe is written and
    // `arrived` holds.
    template <class F>
    void Drive(std::vector<Swipe> swipes, float seconds, F arrived) {
        size_t next = 0;
        const float end = engine->time().time() + seconds;
        while (engine->time().time() < end) {
            if (next < swipes.size()) {
                const Vector3 p = Position();
                const Vector3 d = swipes[next].at - p;
                if (std::sqrt(d.x * d.x + d.z * d.z) < swipes[next].reach) {
                    run->moveCommand =
                        static_cast<PlayerRunController::MoveCommand>(swipes[next].command);
                    ++next;
                }
            }
            engine->Step(kFrame);
            if (run->fellOff || (next == swipes.size() && arrived())) return;
        }
    }

    // The rig's position in the track's frame.
    Vector3 Position() const { return run->transform().position() - Vector3(0.0f, 0.0f, kTrackZ); }

    std::unique_ptr<Engine> engine;
    PlayerRunController* run = nullptr;
    VehicleBody* body = nullptr;
};

TEST_F(VehicleRunTest, SwipesAtTheRightMomentsTakeTheTurnsAndJumpTheObstacles) {
    const float startSpeed = run->speed;
    Drive({{{50, 0, 0}, 6, 1},
           {{100, 0, 0}, 12, 3},
           {{100, 0, -40}, 6, 1},
           {{100, 0, -60}, 12, 2},
           {{160, 0, -60}, 12, 2}},
          14.0f, [&] { return Position().z > -30.0f; });

    EXPECT_FALSE(run->fellOff);
    EXPECT_EQ(run->crashKind, PlayerRunController::CrashKind::None);  // no obstacle touched
    EXPECT_EQ(run->jumps, 2);
    EXPECT_EQ(run->coins, 3 * 10 + 1 + 2 + 3 + 1);
    EXPECT_EQ(run->coinPickups, 3);
    EXPECT_EQ(run->powerUpPickups, 1);
    // Three turns, three speed steps of 1.5 (all below 35).
    EXPECT_FLOAT_EQ(run->speed, startSpeed + 3.0f * run->speedStep);
    // Heading +z on the road after the junction's left turn.
    EXPECT_NEAR(Position().x, 160.0f, 0.5f);
    EXPECT_GT(Position().z, -30.0f);
    EXPECT_LT(Mathf::Abs(Mathf::DeltaAngle(run->transform().eulerAngles().y, 270.0f)), 1.0f);
}

TEST_F(VehicleRunTest, WithoutTurnSwipesTheVehicleFallsOffAtTheFirstTurn) {
    // Only the jump over the first obstacle, which would otherwise crash and stop the vehicle.
    Drive({{{50, 0, 0}, 6, 1}}, 8.0f, [] { return false; });
    ASSERT_TRUE(run->fellOff);
    EXPECT_GT(Position().x, 104.0f);  // past the turn's end
    EXPECT_LT(body->transform().position().y, VehicleBody::kFallHeight);
    EXPECT_FLOAT_EQ(run->speed, 28.0f);  // the run's start speed: no turn, no speed step
}

}  // namespace
}  // namespace sb
