#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptedRandom.h"
#include "run/PlayerRunController.h"
#include "world/RoadChainBuilder.h"
#include "world/RunDirector.h"

namespace sb {
namespace {

// A player that stands still (its controller only holds the speed the builder samples), a
// director that never starts (the test sets its counters) and the first spawn point at the
// origin, built from the game's own prefabs.
constexpr const char* kScene = R"({"objects": [
  {"name": "PlayerObject", "position": [1000, 0, 0],
   "components": [{"type": "PlayerRunController", "enabled": false, "speed": 28}]},
  {"name": "DirectorObject", "components": [{"type": "RunDirector", "enabled": false}]},
  {"prefab": "RoadSpawnPoint", "name": "RoadSpawnPointName",
   "set": {"RoadChainBuilder": {"spawnPointPrefab": "prefab:RoadSpawnPoint"}}}
]})";

const std::set<std::string> kPieces{"RoadStraight", "RoadRightTurn", "RoadLeftTurn",
                                    "RoadJunction"};

struct Placed {
    std::string name;
    Vector3 position;
    float yaw;
    Vector3 scale;
};

class RoadChainBuilderTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = test::MakeEngine();
        auto source = std::make_unique<ScriptedRandom>();
        draws = source.get();
        engine->random().SetSource(std::move(source));
        test::AddSceneText(*engine, kScene);
        player = engine->scene().Find("PlayerObject");
        director = engine->scene().Find("DirectorObject")->GetComponent<RunDirector>();
        director->zoneActive = false;
        engine->Step(test::kFrame);  // the spawn point starts and samples the speed
    }

    void Draw(std::initializer_list<int> values) {
        for (int v : values)
            draws->QueueInt(v);
    }
    void MovePlayer(const Vector3& at, int frames = 30) {
        player->transform().setPosition(at);
        test::StepFrames(*engine, frames);
    }
    // One build: the player stands at `at` until the next build test has run, then goes far away.
    void BuildOnce(const Vector3& at) {
        const size_t before = engine->scene().objectCount();
        player->transform().setPosition(at);
        for (int i = 0; i < 5 && engine->scene().objectCount() == before; ++i) {
            engine->Step(test::kFrame);
        }
        player->transform().setPosition({1000, 0, 0});
        test::StepFrames(*engine, 2);
    }
    std::vector<Placed> Pieces() const {
        std::vector<Placed> out;
        for (GameObject* root : engine->scene().roots()) {
            if (!kPieces.count(root->name)) continue;
            Transform& t = root->transform();
            out.push_back({root->name, t.position(), t.eulerAngles().y, t.localScale()});
        }
        return out;
    }

    std::unique_ptr<Engine> engine;
    ScriptedRandom* draws = nullptr;
    GameObject* player = nullptr;
    RunDirector* director = nullptr;
};

void ExpectNear(const Vector3& actual, const Vector3& expected, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
}

// The squared build distance is 1000 + 220 x the speed sampled at start: 7160 at speed 28. The
// player's speed is set to 0 after the start: the sampled one still counts.
TEST_F(RoadChainBuilderTest, BuildsBelowTheSquaredBuildDistanceOfTheSampledSpeed) {
    EXPECT_EQ(RoadChainBuilder::BuildDistanceSquared(28.0f), 7160.0f);
    struct Case {
        float z;  // the player at (84, 10, z): squared distance 7156 + z^2
        bool builds;
    };
    for (const Case& c : {Case{2.0f, false}, Case{std::sqrt(3.0f), true}}) {
        SetUp();
        auto* first = engine->scene().Find("RoadSpawnPointName")->GetComponent<RoadChainBuilder>();
        EXPECT_FLOAT_EQ(first->sampledSpeed, 28.0f);
        player->GetComponent<PlayerRunController>()->speed = 0.0f;
        Draw({4, 0});
        const Vector3 at(84.0f, 10.0f, c.z);
        const float squared = at.sqrMagnitude();
        MovePlayer(at, 5);
        EXPECT_EQ(!Pieces().empty(), c.builds) << "squared distance " << squared;
    }
}

// A right turn, six straights, a left turn, six straights and a junction: every piece at its
// spawn point's pose; each spawn point 20 ahead, or 20 to the side with the yaw turned by 90.
TEST_F(RoadChainBuilderTest, LaysTheChainThroughRightLeftAndJunctionTurns) {
    director->straightCount = 6;
    Draw({6});
    for (int i = 0; i < 6; ++i)
        Draw({4, 0});
    Draw({7});
    for (int i = 0; i < 6; ++i)
        Draw({4, 0});
    Draw({8});
    for (int i = 0; i < 10; ++i)
        Draw({5, 0});  // the branches: straights while the zone holds

    MovePlayer({0, 0, 0});
    MovePlayer({0, 0, -140});
    MovePlayer({140, 0, -140});

    struct Row {
        const char* name;
        Vector3 position;
        float yaw;
    };
    std::vector<Row> chain{{"RoadRightTurn", {0, 0, 0}, 0}};
    for (int i = 1; i <= 6; ++i)
        chain.push_back({"RoadStraight", {0, 0, -20.0f * i}, 90});
    chain.push_back({"RoadLeftTurn", {0, 0, -140}, 90});
    for (int i = 1; i <= 6; ++i)
        chain.push_back({"RoadStraight", {20.0f * i, 0, -140}, 0});
    chain.push_back({"RoadJunction", {140, 0, -140}, 0});

    const std::vector<Placed> pieces = Pieces();
    ASSERT_GE(pieces.size(), chain.size() + 2);
    for (size_t i = 0; i < chain.size(); ++i) {
        const std::string what = "piece " + std::to_string(i);
        EXPECT_EQ(pieces[i].name, chain[i].name) << what;
        ExpectNear(pieces[i].position, chain[i].position, what);
        EXPECT_NEAR(pieces[i].yaw, chain[i].yaw, 1e-3f) << what;
    }
    EXPECT_EQ(director->leftTurnCount, 2);
    EXPECT_EQ(director->rightTurnCount, 1);
    EXPECT_TRUE(director->zoneActive);
    EXPECT_TRUE(director->junctionWindowRequest);
}

// Both spawn points of a junction, 40 apart, build when the player stands on the junction.
TEST_F(RoadChainBuilderTest, BuildsBothJunctionBranches) {
    director->straightCount = 6;
    Draw({8});
    for (int i = 0; i < 10; ++i)
        Draw({4, 0});
    MovePlayer({0, 0, 0}, 3);

    bool left = false, right = false;
    for (const Placed& p : Pieces()) {
        if (p.name != "RoadStraight") continue;
        if (std::abs(p.position.x) > 1e-3f) continue;
        if (std::abs(p.position.z - 20.0f) < 1e-3f && std::abs(p.yaw - 270.0f) < 1e-3f) left = true;
        if (std::abs(p.position.z + 20.0f) < 1e-3f && std::abs(p.yaw - 90.0f) < 1e-3f) right = true;
    }
    EXPECT_TRUE(left);
    EXPECT_TRUE(right);
}

// The plain choice by the director's counters; the forced turn after nine straights.
TEST_F(RoadChainBuilderTest, ChoosesThePieceByTheCounters) {
    struct Case {
        int straights, rights, lefts;
        bool zone;
        int draw;  // 0: none (a forced turn draws no piece)
        const char* piece;
        int straightsAfter, rightsAfter, leftsAfter;
        bool zoneAfter;
    };
    const Case cases[] = {
        {5, 0, 0, false, 6, "RoadStraight", 6, 0, 0, false},
        {6, 0, 0, false, 6, "RoadRightTurn", 0, 1, 0, false},
        {6, 2, 0, false, 6, "RoadStraight", 7, 2, 0, false},
        {6, 2, 0, false, 7, "RoadLeftTurn", 0, 0, 1, false},
        {6, 0, 1, false, 8, "RoadJunction", -2, 1, 2, true},
        {6, 1, 2, false, 7, "RoadStraight", 7, 1, 2, false},
        {6, 0, 0, true, 8, "RoadStraight", 7, 0, 0, true},
        {9, 0, 1, false, 0, "RoadLeftTurn", 0, 0, 2, false},
        {9, 1, 2, false, 0, "RoadRightTurn", 0, 2, 0, false},
        {9, 2, 2, false, 0, "RoadStraight", 10, 2, 2, false},
    };
    for (const Case& c : cases) {
        SetUp();
        director->straightCount = c.straights;
        director->rightTurnCount = c.rights;
        director->leftTurnCount = c.lefts;
        director->zoneActive = c.zone;
        if (c.draw) Draw({c.draw});
        Draw({0});
        BuildOnce({0, 0, 0});
        const std::string what = std::string(c.piece) + " from " + std::to_string(c.straights) +
                                 "/" + std::to_string(c.rights) + "/" + std::to_string(c.lefts);
        const std::vector<Placed> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 1u) << what;
        EXPECT_EQ(pieces[0].name, c.piece) << what;
        EXPECT_EQ(director->straightCount, c.straightsAfter) << what;
        EXPECT_EQ(director->rightTurnCount, c.rightsAfter) << what;
        EXPECT_EQ(director->leftTurnCount, c.leftsAfter) << what;
        EXPECT_EQ(director->zoneActive, c.zoneAfter) << what;
    }
}

// Straights are mirrored by the four-way draw; 0 keeps the prefab's scale.
TEST_F(RoadChainBuilderTest, MirrorsStraightsByNegativeScale) {
    const Vector3 scales[] = {{1, 1, 1}, {1, 1, 1}, {1, 1, -1}, {-1, 1, 1}, {-1, 1, -1}};
    for (int choice = 0; choice < 5; ++choice) {
        SetUp();
        Draw({4, choice});
        BuildOnce({0, 0, 0});
        const std::vector<Placed> pieces = Pieces();
        ASSERT_EQ(pieces.size(), 1u);
        ExpectNear(pieces[0].scale, scales[choice], "mirror choice " + std::to_string(choice));
    }
}

// A spawn point removes itself when it builds; the one it places ahead carries the name the run
// flow looks up, those at turns keep the prefab's name.
TEST_F(RoadChainBuilderTest, SpawnPointsCarryTheirNames) {
    director->straightCount = 6;
    Draw({4, 0});
    BuildOnce({0, 0, 0});
    GameObject* ahead = engine->scene().Find("RoadSpawnPointName");
    ASSERT_NE(ahead, nullptr);
    ExpectNear(ahead->transform().position(), {20, 0, 0}, "ahead");
    EXPECT_FALSE(ahead->GetComponent<RoadChainBuilder>()->built);

    Draw({6});
    BuildOnce({20, 0, 0});
    EXPECT_EQ(engine->scene().Find("RoadSpawnPointName"), nullptr);
    GameObject* turn = engine->scene().Find("RoadSpawnPoint");
    ASSERT_NE(turn, nullptr);
    ExpectNear(turn->transform().position(), {20, 0, -20}, "after the right turn");
}

// Called by name in a scene without a director: a log line and nothing built.
TEST(RoadChainBuilderByName, BuildNextPieceWithoutADirectorLogsAndBuildsNothing) {
    auto engine = test::MakeEngine();
    std::vector<std::string> errors;
    engine->log().AddSink([&](LogLevel level, std::string_view line) {
        if (level == LogLevel::Error) errors.emplace_back(line);
    });
    test::AddSceneText(*engine, R"({"objects": [{"prefab": "RoadSpawnPoint",
      "set": {"RoadChainBuilder": {"spawnPointPrefab": "prefab:RoadSpawnPoint"}}}]})");
    const size_t before = engine->scene().objectCount();
    GameObject* point = engine->scene().Find("RoadSpawnPoint");
    ASSERT_NE(point, nullptr);
    point->SendMessage("BuildNextPiece");
    engine->Step(test::kFrame);

    EXPECT_EQ(engine->scene().objectCount(), before);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("BuildNextPiece needs the RunDirector of DirectorObject"),
              std::string::npos)
        << errors.back();
}

}  // namespace
}  // namespace sb
