#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/core/Trace.h"
#include "run/PlayerRunController.h"
#include "world/DirectorSpawner.h"
#include "world/KnockedBody.h"
#include "world/PropGroupSpawnerA.h"
#include "world/PropGroupSpawnerB.h"
#include "world/RoadChainBuilder.h"
#include "world/RoadTileSpawnerB.h"
#include "world/RoadsideSpawner.h"
#include "world/RunDirector.h"
#include "world/ScatterSpawner.h"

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
        // The builder's draws only: the pieces' tile spawners stay switched off (their own
        // tests script theirs), and the course flags are read off them unstarted.
        for (const char* piece :
             {"RoadStraight", "StretchAStraight", "StretchBStraight", "LongPieceD"}) {
            std::vector<RoadTileSpawner*> spawners;
            engine->content().RequirePrefab(piece).GetComponentsInChildren(spawners, true);
            for (RoadTileSpawner* s : spawners)
                s->setEnabled(false);
        }
        // Nor do the pieces' props draw (their own tests script theirs).
        for (const char* piece :
             {"RoadStraight", "RoadRightTurn", "RoadLeftTurn", "RoadJunction", "StretchAStraight",
              "StretchARightTurn", "StretchALeftTurn", "StretchAJunction", "StretchAGate",
              "StretchBStraight", "StretchBLeftTurn", "StretchBRightTurn", "StretchBJunction",
              "StretchBAltStraight", "StretchBGate", "LongPieceA", "LongPieceB", "LongPieceC",
              "LongPieceD"}) {
            SwitchOff<PropGroupSpawnerA, PropGroupSpawnerB, ScatterSpawner, RoadsideSpawner,
                      DirectorSpawner, KnockedBody>(engine->content().RequirePrefab(piece));
        }
        test::AddSceneText(*engine, kScene);
        player = engine->scene().Find("PlayerObject");
        director = engine->scene().Find("DirectorObject")->GetComponent<RunDirector>();
        director->zoneActive = false;
        engine->Step(test::kFrame);  // the spawn point starts and samples the speed
    }

    template <class... T>
    static void SwitchOff(GameObject& prefab) {
        (SwitchOffAll<T>(prefab), ...);
    }
    template <class T>
    static void SwitchOffAll(GameObject& prefab) {
        std::vector<T*> found;
        prefab.GetComponentsInChildren(found, true);
        for (T* c : found)
            c->setEnabled(false);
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

// --- road events --------------------------------------------------------------------------------

// What one build placed, each object as "Name x z" in the building spawn point's local frame
// (x along the road, z to its left), rounded to whole units, with " y<yaw>" for a yaw turned
// from the spawn point's and " m" for a piece mirrored side to side (negative local z scale).
using Build = std::vector<std::string>;

class RoadEventTest : public RoadChainBuilderTest {
protected:
    void SetUp() override {
        RoadChainBuilderTest::SetUp();
        events.clear();
        engine->trace().SetListener([this](const Json& line) {
            if (line["kind"] == "road-event") {
                events.push_back(line["case"].get<std::string>() + "/" +
                                 line["prefab"].get<std::string>());
            }
        });
    }

    // The spawn points that have not built, in scene order.
    std::vector<GameObject*> OpenSpawnPoints() const {
        std::vector<GameObject*> out;
        for (GameObject* root : engine->scene().roots()) {
            auto* builder = root->GetComponent<RoadChainBuilder>();
            if (builder && !builder->built) out.push_back(root);
        }
        return out;
    }

    // Builds the given spawn point (the only open one by default) with the player standing on
    // it, or at `playerAt`, and describes what it placed.
    Build BuildAt(GameObject* point = nullptr, std::optional<Vector3> playerAt = {}) {
        if (!point) {
            const std::vector<GameObject*> open = OpenSpawnPoints();
            EXPECT_EQ(open.size(), 1u);
            if (open.empty()) return {};
            point = open.front();
        }
        const Transform& at = point->transform();
        const Vector3 origin = at.position();
        const Quaternion rotation = at.rotation();
        const float yaw = at.eulerAngles().y;
        std::set<const GameObject*> before;
        for (GameObject* root : engine->scene().roots())
            before.insert(root);
        BuildOnce(playerAt.value_or(origin));
        Build placed;
        for (GameObject* root : engine->scene().roots()) {
            if (before.count(root)) continue;
            const Transform& t = root->transform();
            const Vector3 local = Quaternion::Inverse(rotation) * (t.position() - origin);
            std::string text = root->name + " " + std::to_string(std::lround(local.x)) + " " +
                               std::to_string(std::lround(local.z));
            const long turned = (std::lround(t.eulerAngles().y - yaw) % 360 + 360) % 360;
            if (turned != 0) text += " y" + std::to_string(turned);
            if (t.localScale().z < 0.0f) text += " m";
            placed.push_back(text);
        }
        return placed;
    }

    std::vector<std::string> events;
};

// Each event case of the piece choice, build by build: what it placed where, the trace line it
// wrote and the director's counters afterwards. Straights draw the piece, then mirror choice 0.
TEST_F(RoadEventTest, BuildsTheEventCases) {
    const Build straightA{"RoadSpawnPointName 20 0", "StretchAStraight 0 0"};
    const Build rightTurn{"RoadSpawnPoint 0 -20 y90", "RoadRightTurn 0 0"};
    const Build leftTurn{"RoadSpawnPoint 0 20 y270", "RoadLeftTurn 0 0"};
    const Build course{"RoadStraight 0 0", "RoadSpawnPointName 20 0"};
    struct Case {
        const char* what;
        void (*setup)(RunDirector&);
        std::vector<int> draws;
        std::vector<Build> builds;
        std::vector<std::string> events;
        void (*check)(const RunDirector&);
    };
    const Case cases[] = {
        {"stretch A of 6: the opening gate, seven straights, the closing gate",
         [](RunDirector& d) {
             d.stretchAStartDue = true;
             d.stretchAStraights = 6;
         },
         {4, 0, 5, 0, 4, 0, 4, 0, 5, 0, 4, 0, 4, 0},
         {{"StretchAGate 40 0 y180", "GateSpawnPointName 60 0"},
          straightA,
          straightA,
          straightA,
          straightA,
          straightA,
          straightA,
          straightA,
          {"RoadSpawnPoint 60 0", "StretchAGate 0 0"}},
         {"stretch-a-open/StretchAGate", "stretch-a/StretchAStraight", "stretch-a/StretchAStraight",
          "stretch-a/StretchAStraight", "stretch-a/StretchAStraight", "stretch-a/StretchAStraight",
          "stretch-a/StretchAStraight", "stretch-a/StretchAStraight",
          "stretch-a-close/StretchAGate"},
         [](const RunDirector& d) {
             EXPECT_FALSE(d.stretchAActive);
             EXPECT_FALSE(d.stretchAStartDue);
             EXPECT_EQ(d.stretchAStraights, -1);
             EXPECT_EQ(d.straightCount, 7);
         }},
        {"stretch A: a refused turn gives a straight that does not count the stretch down",
         [](RunDirector& d) {
             d.stretchAActive = true;
             d.stretchAStraights = 2;
             d.straightCount = 5;
             d.zoneActive = true;  // holds back no stretch turn
         },
         {6, 0, 4, 0, 6},
         {straightA, straightA, {"RoadSpawnPoint 0 -20 y90", "StretchARightTurn 0 0"}},
         {"stretch-a/StretchAStraight", "stretch-a/StretchAStraight",
          "stretch-a/StretchARightTurn"},
         [](const RunDirector& d) {
             EXPECT_EQ(d.stretchAStraights, 1);
             EXPECT_EQ(d.straightCount, 0);
             EXPECT_EQ(d.rightTurnCount, 1);
         }},
        {"stretch B: opening, the alternate straight with the alternating mirror, closing",
         [](RunDirector& d) {
             d.stretchBStartDue = true;
             d.stretchBStraights = 2;
             d.tilesSinceSpecial = 5;
         },
         {4, 2, 5, 1, 4, 3, 4, 0},
         {{"RoadStraight 0 0", "StretchBGate 20 0", "RoadSpawnPoint 40 0"},
          {"RoadSpawnPoint 40 0", "StretchBAltStraight 0 0 m"},
          {"RoadSpawnPoint 40 0", "StretchBAltStraight 0 0"},
          {"RoadSpawnPointName 20 0", "StretchBStraight 0 0"},
          {"StretchBStraight 0 0", "StretchBGate 20 0 y180", "RoadSpawnPoint 40 0"},
          {"RoadSpawnPointName 20 0", "RoadStraight 0 0"}},
         {"stretch-b-open/StretchBGate", "stretch-b/StretchBAltStraight",
          "stretch-b/StretchBAltStraight", "stretch-b/StretchBStraight",
          "stretch-b-close/StretchBGate"},
         [](const RunDirector& d) {
             EXPECT_FALSE(d.stretchBActive);
             EXPECT_EQ(d.stretchBStraights, -1);
             EXPECT_EQ(d.straightCount, 4);
             EXPECT_EQ(d.tilesSinceSpecial, 2);
             EXPECT_FALSE(d.mirrorToggle);
         }},
        {"a turn run of 5 from counts (left 1, right 0): R, L, R, L, R",
         [](RunDirector& d) {
             d.turnRunTurns = 5;
             d.leftTurnCount = 1;
             d.straightCount = 4;
         },
         {},
         {rightTurn, leftTurn, rightTurn, leftTurn, rightTurn},
         {"turn-run/RoadRightTurn", "turn-run/RoadLeftTurn", "turn-run/RoadRightTurn",
          "turn-run/RoadLeftTurn", "turn-run/RoadRightTurn"},
         [](const RunDirector& d) {
             EXPECT_EQ(d.turnRunTurns, 0);
             EXPECT_EQ(d.rightTurnCount, 1);
             EXPECT_EQ(d.leftTurnCount, 0);
             EXPECT_EQ(d.straightCount, 0);
             EXPECT_EQ(d.tilesSinceSpecial, -5);
             EXPECT_FALSE(d.forceSpecial);
         }},
        {"a turn run waits while the zone is set",
         [](RunDirector& d) {
             d.turnRunTurns = 3;
             d.zoneActive = true;
         },
         {4, 0},
         {{"RoadSpawnPointName 20 0", "RoadStraight 0 0"}},
         {},
         [](const RunDirector& d) {
             EXPECT_EQ(d.turnRunTurns, 3);
             EXPECT_FALSE(d.turnRunStarted);
         }},
        {"long pieces 1 to 4: spawn points 40, 60, 80 and 20 ahead",
         [](RunDirector& d) {
             d.longPiecesDue = 4;
             d.straightCount = 5;
             d.tilesSinceSpecial = 7;
         },
         {1, 2, 3, 4, 0},
         {{"RoadSpawnPoint 40 0", "LongPieceA 0 0 m"},
          {"RoadSpawnPoint 60 0", "LongPieceB 0 0"},
          {"RoadSpawnPoint 80 0", "LongPieceC 0 0 m"},
          {"RoadSpawnPointName 20 0", "LongPieceD 0 0"}},
         {"long-piece/LongPieceA", "long-piece/LongPieceB", "long-piece/LongPieceC",
          "long-piece/LongPieceD"},
         [](const RunDirector& d) {
             EXPECT_EQ(d.longPiecesDue, 0);
             EXPECT_EQ(d.straightCount, 0);
             EXPECT_EQ(d.tilesSinceSpecial, 0);
         }},
        {"a course of two pieces: plain straights counted as such",
         [](RunDirector& d) {
             d.coursePiecesLeft = 2;
             d.straightCount = 3;
         },
         {0, 0},
         {course, course},
         {"course/RoadStraight", "course/RoadStraight"},
         [](const RunDirector& d) {
             EXPECT_EQ(d.coursePiecesLeft, 0);
             EXPECT_EQ(d.straightCount, 5);
         }},
        {"intro kind 6: a right turn that leaves the counters alone",
         [](RunDirector& d) {
             d.introRun = true;
             d.eventQueued = true;
             d.queuedEvent = 6;
             d.straightCount = 4;
             d.leftTurnCount = 1;
         },
         {},
         {{"RoadRightTurn 0 0", "RoadSpawnPoint 0 -20 y90"}},
         {"intro-turn/RoadRightTurn"},
         [](const RunDirector& d) {
             EXPECT_FALSE(d.eventQueued);
             EXPECT_EQ(d.straightCount, 4);
             EXPECT_EQ(d.leftTurnCount, 1);
             EXPECT_EQ(d.rightTurnCount, 0);
             EXPECT_FALSE(d.forceSpecial);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.setup(*director);
        for (int v : c.draws)
            draws->QueueInt(v);
        for (size_t i = 0; i < c.builds.size(); ++i)
            EXPECT_EQ(BuildAt(), c.builds[i]) << "build " << i;
        EXPECT_EQ(draws->pendingInts(), 0u);
        EXPECT_EQ(events, c.events);
        c.check(*director);
    }
}

// The course's fourteen straights, in order, carry the content the course prescribes in their
// tile spawner's flags, each with contentPending.
TEST_F(RoadEventTest, CourseFlagsOnEachStraight) {
    director->coursePiecesLeft = 14;
    const char* expected[] = {"plain",  "special2", "none",   "special1", "none",
                              "narrow", "plain",    "narrow", "plain",    "special1",
                              "none",   "special2", "none",   "special1"};
    for (int i = 0; i < 14; ++i) {
        SCOPED_TRACE(i);
        draws->QueueInt(0);  // the straight's mirror choice
        BuildAt();
        GameObject* straight = nullptr;
        for (GameObject* root : engine->scene().roots()) {
            if (root->name == "RoadStraight") straight = root;  // the newest
        }
        ASSERT_NE(straight, nullptr);
        const auto* b = straight->GetComponent<RoadTileSpawnerB>();
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->contentPending);
        const std::string flags =
            std::string(b->plainTile ? "plain" : "") + (b->pendingSpecial1 ? "special1" : "") +
            (b->pendingSpecial2 ? "special2" : "") + (b->pendingNarrow ? "narrow" : "");
        EXPECT_EQ(flags.empty() ? "none" : flags, expected[i]);
        straight->name = "CheckedStraight";
    }
    EXPECT_EQ(director->coursePiecesLeft, 0);
}

// A junction inside a stretch: both branches continue the stretch and count it down, since the
// stretch's counters are the director's.
TEST_F(RoadEventTest, BothJunctionBranchesContinueTheStretch) {
    director->stretchAActive = true;
    director->stretchAStraights = 3;
    director->straightCount = 6;
    Draw({8, 4, 0, 5, 0});
    EXPECT_EQ(BuildAt(), (Build{"RoadSpawnPoint 0 20 y270", "RoadSpawnPoint 0 -20 y90",
                                "StretchAJunction 0 0"}));
    const std::vector<GameObject*> branches = OpenSpawnPoints();
    ASSERT_EQ(branches.size(), 2u);
    // The branches lie 40 apart: the player stands 60 beyond each, out of the other's reach.
    for (GameObject* branch : branches) {
        const Vector3 at = branch->transform().position();
        EXPECT_EQ(BuildAt(branch, Vector3(0.0f, 0.0f, at.z * 4.0f)),
                  (Build{"RoadSpawnPointName 20 0", "StretchAStraight 0 0"}));
    }
    EXPECT_EQ(director->stretchAStraights, 1);
    EXPECT_TRUE(director->stretchAActive);
    EXPECT_TRUE(director->zoneActive);
    EXPECT_EQ(events,
              (std::vector<std::string>{"stretch-a/StretchAJunction", "stretch-a/StretchAStraight",
                                        "stretch-a/StretchAStraight"}));
}

// The stretch picture level: the first build of its endless road opens stretch A, whose pieces
// follow while the player drives on over the gate.
TEST(RoadStretchSceneTest, OpensStretchAAheadOfThePlayer) {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    std::vector<std::string> events;
    engine->trace().SetListener([&](const Json& line) {
        if (line["kind"] == "road-event") events.push_back(line["case"].get<std::string>());
    });
    engine->scene().LoadLevel("RoadStretchScene");
    test::StepFrames(*engine, 4 * 60);
    ASSERT_GE(events.size(), 3u);
    EXPECT_EQ(events[0], "stretch-a-open");
    for (size_t i = 1; i < events.size(); ++i)
        EXPECT_EQ(events[i], "stretch-a") << i;
    const Vector3 player = engine->scene().Find("PlayerObject")->transform().position();
    EXPECT_GT(player.x, 100.0f);
    EXPECT_GT(engine->scene().Find("PlayerChildName")->transform().position().y, -7.0f);
}

}  // namespace
}  // namespace sb
