// Pickup trails: the pool, the laying along the road (turns, junctions, gaps, hops, stages, lane
// gates), the one end of a trail and the relay markers.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/content/Content.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Rigidbody.h"
#include "shared/Identifiers.h"
#include "world/PickupTrailWalker.h"
#include "world/RunDirector.h"
#include "world/WalkerRelayMarker.h"

namespace sb {
namespace {

using test::kFrame;

// Box puts its objects on this layer and Walker builds rayLayerMask from it, so the probe finds
// the boxes a test lays out. Changing one side without the other would turn each expected hit into
// a miss.
constexpr int kRoadLayer = 9;
// Many expected numbers below are worked out from this step and do not follow it by themselves.
// After n clear steps the walker is at x 2n and its probe at 2n - 2.5, and the obstacle lift of
// 3.2 is 1.6 times this value.
constexpr float kStep = 2.0f;
constexpr float kBase = 0.8f;

// A director, three pickup templates and a long road along +x whose top is at y -2.5. The probe
// looks straight down, so it meets the road 2.5 units behind the walker.
class TrailRig : public ::testing::Test {
protected:
    // Tests with a case table also call this by hand, once per case, because boxes and walkers of
    // an earlier case would otherwise still lie under the probe. It has to refresh everything that
    // points into the old engine, and it empties ends, which lives in the fixture and not in the
    // engine.
    void SetUp() override {
        ends.clear();
        engine = test::MakeEngine();
        test::AddSceneText(*engine, R"({"objects": [
          {"name": "DirectorObject", "components": [{"type": "RunDirector", "pickupInterval": 1000}]},
          {"name": "PickupA", "position": [0, 500, 0]},
          {"name": "PickupB", "position": [0, 500, 0]},
          {"name": "PickupC", "position": [0, 500, 0]}
        ]})");
        director = engine->scene().Find(ids::DirectorObject)->GetComponent<RunDirector>();
        auto source = std::make_unique<ScriptedRandom>();
        // The raw pointer is taken before the move because the engine owns the source afterwards.
        // It stays usable for queuing draws until the next SetUp replaces the engine.
        random = source.get();
        engine->random().SetSource(std::move(source));
        // Keeps the trail-end lines and drops other trace kinds, so the size of ends is the number
        // of times a trail reported its end.
        engine->trace().SetListener([this](const Json& line) {
            if (line["kind"] == "trail-end") ends.push_back(line);
        });
        test::StepFrames(*engine, 2);  // the director's first update has run
    }

    // Makes a trigger box whose extent comes from the collider's size, with the transform's scale
    // left alone. Tag and name are what the walker reacts to, so one helper serves for roads, turn
    // pieces, obstacles, gates and the colliders handed in by hand.
    GameObject& Box(const std::string& name, const std::string& tag, const Vector3& position,
                    const Vector3& size, float yaw = 0.0f, Transform* parent = nullptr) {
        GameObject& object = engine->scene().CreateObject(name, parent);
        object.tag = tag;
        object.layer = kRoadLayer;
        object.transform().setPosition(position);
        object.transform().setEulerAngles({0.0f, yaw, 0.0f});
        auto* collider = object.AddComponent<BoxCollider>();
        collider->setSize(size);
        collider->setIsTrigger(true);
        return object;
    }
    // Road top at -2.5 from x0 to x1.
    void Road(float x0, float x1) {
        // A centre at -3 with a height of 1 puts the top at -2.5. Road(-50, 50) gives a centre at
        // x 0 and a length of 100, and the width of 16 leaves room for the side lanes at z 2 and
        // -2.
        Box("Road", "Untagged", {(x0 + x1) * 0.5f, -3.0f, 0.0f}, {x1 - x0, 1.0f, 16.0f});
    }

    // A walker at the origin (facing +x after its start) that takes from a pool of `pool`.
    PickupTrailWalker& Walker(int pool, int lane = 0, int stage = 0, bool intro = false) {
        // The pool, the stage and the intro flag are set before the component exists, because the
        // walker takes its pickups when it starts, in the Step at the end. The pool is overwritten
        // and not added to, so a second call in the same scene begins with its own number.
        director->pendingPickups = pool;
        director->stage = stage;
        director->introRun = intro;
        GameObject& object = engine->scene().CreateObject("Walker");
        object.tag = std::string(ids::WalkerTag);
        object.transform().setPosition({0.0f, kBase, 0.0f});
        auto* walker = object.AddComponent<PickupTrailWalker>();
        walker->pickupPrefabA = &engine->scene().Find("PickupA")->transform();
        walker->pickupPrefabB = &engine->scene().Find("PickupB")->transform();
        walker->pickupPrefabC = &engine->scene().Find("PickupC")->transform();
        walker->stepLength = kStep;
        walker->twistPerPickup = 10;
        walker->rayDirection = {0.0f, -1.0f, 0.0f};
        walker->rayLayerMask = 1 << kRoadLayer;
        // The lane is the draw that the walker's start consumes. It is queued right before the
        // frame that runs the start, so a test that needs a later draw, such as a junction's, must
        // queue it after this helper returns.
        random->QueueInt(lane);
        engine->Step(kFrame);
        return *walker;
    }

    static Vector3 At(const PickupTrailWalker& w) { return w.transform().position(); }
    static float Yaw(const PickupTrailWalker& w) { return w.transform().eulerAngles().y; }

    // The engine owns what the raw pointers below refer to. References returned by Walker and Box
    // also die with it, so none may be kept across a SetUp.
    std::unique_ptr<Engine> engine;
    RunDirector* director = nullptr;
    ScriptedRandom* random = nullptr;
    std::vector<Json> ends;
};

// The walker's share is capped at 25 and the rest stays in the pool, so 40 splits into 25 and 15.
// A negative pool is taken over whole, debt included, which leaves -3 with the walker and 0
// behind. On an intro run the walker holds 20 although the pool has 12, and the pool still ends at
// 0.
TEST_F(TrailRig, TakesAtMost25FromThePool) {
    struct Case {
        int pool;
        bool intro;
        int left;
        int poolAfter;
    };
    for (Case c : {Case{40, false, 25, 15}, Case{26, false, 25, 1}, Case{25, false, 25, 0},
                   Case{12, false, 12, 0}, Case{-3, false, -3, 0}, Case{12, true, 20, 0}}) {
        SCOPED_TRACE(c.pool);
        PickupTrailWalker& w = Walker(c.pool, 0, 0, c.intro);
        EXPECT_EQ(w.pickupsLeft, c.left);
        EXPECT_EQ(director->pendingPickups, c.poolAfter);
        // Yaw 90 turns the forward axis to +x, the direction in which the roads of these tests
        // run.
        EXPECT_FLOAT_EQ(Yaw(w), 90.0f);
        EXPECT_FLOAT_EQ(w.baseHeight, kBase);
    }
}

// Lane 1 starts at z 2 and lane 3 at z -2, while 0 and 2 stay in the middle. Facing +x, the walker
// has +z on its left, so lane 1 is the left side and lane 3 the right.
TEST_F(TrailRig, SideLanesStartTwoUnitsAside) {
    Road(-50.0f, 50.0f);
    struct Case {
        int lane;
        float z;
    };
    for (Case c : {Case{0, 0.0f}, Case{1, 2.0f}, Case{2, 0.0f}, Case{3, -2.0f}}) {
        PickupTrailWalker& w = Walker(10, c.lane);
        EXPECT_NEAR(At(w).z, c.z, 1e-5f) << c.lane;
    }
}

// The contact handler is called directly with colliders parked at y 50 and 60, far from the
// walker, so no physics contact can add steps of its own. The coin shows that a foreign tag
// neither lays a pickup nor raises the director's trail flag.
TEST_F(TrailRig, StepsOnlyForTheDriveVolumeAndOncePerRequest) {
    Road(-50.0f, 50.0f);
    PickupTrailWalker& w = Walker(10);
    Collider& other =
        *Box("Coin", std::string(ids::CoinTag), {0, 50, 0}, {1, 1, 1}).GetComponent<Collider>();
    Collider& drive = *Box("Drive", std::string(ids::WalkerDriveTag), {0, 60, 0}, {1, 1, 1})
                           .GetComponent<Collider>();
    w.WalkerDriveContact(other);
    EXPECT_EQ(w.laid, 0);
    EXPECT_FALSE(director->trailActive);

    w.WalkerDriveContact(drive);
    EXPECT_TRUE(director->trailActive);
    EXPECT_EQ(w.laid, 1);
    EXPECT_EQ(w.pickupsLeft, 9);
    EXPECT_NEAR(At(w).x, kStep, 1e-5f);
    // The placed pickup stands at the walker's pose, twisted by 10 degrees per pickup left.
    EXPECT_EQ(w.lastPickup->gameObject().name, "PickupA");
    EXPECT_NEAR(w.lastPickup->position().x, kStep, 1e-5f);
    // The step uses up its pickup before the twist is worked out: 10 taken leave 9, and 9 times 10
    // degrees is 90.
    EXPECT_NEAR(w.lastPickup->eulerAngles().y, 90.0f, 1e-3f);

    w.stepLatch = true;  // a request not yet taken: further contacts wait
    w.WalkerDriveContact(drive);
    EXPECT_EQ(w.laid, 1);
}

// Checks one step on a turn piece: the new heading, the coordinate that snaps to the piece's
// centre, and the lane offset carried over to the new direction.
TEST_F(TrailRig, FollowsJunctionsAndTurnPieces) {
    struct Case {
        const char* name;
        std::string_view tag;
        float pieceYaw;
        int lane;
        int draw;  // the junction's Range(1, 11)
        float yaw;
        // With axis 1 the walker's x snaps to the piece's centre, with axis 2 its z does. In the
        // cases below a piece yaw of 90 or 270 gives 1, while 0 and 100 give 2.
        int axis;
        float x, z;
    };
    // In the second case lane 1 begins at z 2. The turn to yaw 180 brings it back to z 0 and sets
    // it at x 3, the centre 1 plus 2, which is again its left side. In the third, lane 3 heads
    // along +z afterwards, so x goes from 2 to 4 and z snaps to 0.5. A draw of 6 turns left at the
    // junction, a draw of 5 right.
    const Case cases[] = {
        {"junction left", ids::JunctionPieceTag, 90, 0, 6, 0, 1, 1.0f, 0.0f},
        {"junction right, lane 1", ids::JunctionPieceTag, 90, 1, 5, 180, 1, 3.0f, 0.0f},
        {"left turn along z, lane 3", ids::LeftTurnPieceTag, 0, 3, 0, 0, 2, 4.0f, 0.5f},
        {"right turn", ids::RightTurnPieceTag, 270, 0, 0, 180, 1, 1.0f, 0.0f},
        {"yaw 100 snaps z", ids::RightTurnPieceTag, 100, 0, 0, 180, 2, 2.0f, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        // The piece lies under the first probe (x -0.5), centred at x 1, z 0.5.
        Box("Piece", std::string(c.tag), {1.0f, -2.0f, 0.5f}, {6.0f, 1.0f, 6.0f}, c.pieceYaw);
        // The road runs on beneath the piece, but the piece's top is at -1.5 against -2.5, so the
        // probe coming from above meets the piece first.
        Road(-50.0f, 50.0f);
        PickupTrailWalker& w = Walker(10, c.lane);
        // Zero marks a case without a draw, which cannot be mistaken for a real one because
        // Range(1, 11) starts at 1. It must follow the lane draw that Walker has already used up.
        if (c.draw) random->QueueInt(c.draw);
        w.WalkerStep();
        EXPECT_NEAR(Yaw(w), c.yaw, 1e-3f);
        EXPECT_EQ(w.turnAxis, c.axis);
        EXPECT_NEAR(At(w).x, c.x, 1e-4f);
        EXPECT_NEAR(At(w).z, c.z, 1e-4f);
        EXPECT_NEAR(w.lastPickup->position().z, c.z, 1e-4f);
    }
}

// The step's own pickup counts before the limit is tested. From 4, one is laid and 3 remain, so 5
// are borrowed: 8 left, 9 taken in all and the pool at -5. From 5, exactly 4 remain and nothing is
// borrowed. The pool is allowed to go below zero here.
TEST_F(TrailRig, BorrowsFiveWhenFewerThanFourAreLeft) {
    for (int before : {4, 5}) {
        SCOPED_TRACE(before);
        SetUp();
        Box("Piece", std::string(ids::LeftTurnPieceTag), {1.0f, -2.0f, 0.0f}, {6, 1, 6}, 90);
        PickupTrailWalker& w = Walker(before);
        w.WalkerStep();
        EXPECT_EQ(w.pickupsLeft, before == 4 ? 8 : 4);
        EXPECT_EQ(director->pendingPickups, before == 4 ? -5 : 0);
        EXPECT_EQ(w.taken, before == 4 ? 9 : 5);
    }
}

TEST_F(TrailRig, ArcsOverAGapAndHopsOverAnObstacle) {
    // Heights above the base after each step (s = 2): three misses rise by 1.1, 0.6, 0.1, the
    // hits after come down by 0.6 and 1.1, then back to the base. An obstacle lifts that step's
    // pickup 1.6 steps and one step further.
    struct Case {
        const char* name;
        bool obstacle;
        // Both lists hold one entry per step and must have the same length, since the loop runs
        // over heights and reads xs with the same index.
        std::vector<float> heights;
        std::vector<float> xs;
    };
    // The gap case sums up as 1.1, 1.7, 1.8, then 1.2 and 0.1, and lands on 0 at the eighth step.
    // In the obstacle case the third step rises to 3.2 and lands at x 8 instead of 6. The descent
    // then loses the same 0.6 and 1.1 before returning to the base.
    const Case cases[] = {
        {"gap", false, {0, 0, 1.1f, 1.7f, 1.8f, 1.2f, 0.1f, 0}, {2, 4, 6, 8, 10, 12, 14, 16}},
        {"obstacle", true, {0, 0, 3.2f, 2.6f, 1.5f, 0}, {2, 4, 8, 10, 12, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        if (c.obstacle) {
            Road(-50.0f, 50.0f);
            // The barrier covers x 3 to 4 with its top at -1, above the road's top. The third step
            // probes at x 3.5 and therefore meets the barrier and not the road.
            Box("Barrier", std::string(ids::ObstacleTagA), {3.5f, -1.5f, 0}, {1, 1, 4});
        } else {
            Road(-50.0f, 3.0f);  // probes at x 3.5, 5.5 and 7.5 miss
            Road(8.0f, 50.0f);
        }
        PickupTrailWalker& w = Walker(20);
        for (size_t i = 0; i < c.heights.size(); ++i) {
            w.WalkerStep();
            EXPECT_NEAR(At(w).y - kBase, c.heights[i], 1e-4f) << "step " << i + 1;
            EXPECT_NEAR(w.lastPickup->position().x, c.xs[i], 1e-4f) << "step " << i + 1;
        }
    }
}

// Laid pickups keep the name of their template, so the last letter of the name tells which one was
// used. Seven steps on a plain road give the string: in stage 1, for example, the fourth and fifth
// pickups come from template B.
TEST_F(TrailRig, StagesPickTheirPatterns) {
    struct Case {
        int stage;
        std::string pattern;
    };
    for (const Case& c : {Case{0, "AAAAAAA"}, Case{1, "AAABBAA"}, Case{2, "ABBCCAB"}}) {
        SCOPED_TRACE(c.stage);
        SetUp();
        Road(-50.0f, 50.0f);
        PickupTrailWalker& w = Walker(20, 0, c.stage);
        std::string laid;
        for (int i = 0; i < 7; ++i) {
            w.WalkerStep();
            laid += w.lastPickup->gameObject().name.back();
        }
        EXPECT_EQ(laid, c.pattern);
    }
}

// The sign of the parent's z scale decides which side lane a gate lets through: -1 passes lane 1
// and 1 passes lane 3. A gate without a parent ends the trail in lane 1 too. The box is centred on
// z 0, so mirroring its parent does not change where it lies.
TEST_F(TrailRig, LaneGatesPassOnlyTheirSideLane) {
    struct Case {
        std::optional<float> parentScaleZ;  // none: the gate has no parent
        int lane;
        bool ends;
    };
    const Case cases[] = {{std::nullopt, 1, true}, {-1.0f, 1, false}, {-1.0f, 0, true},
                          {-1.0f, 2, true},        {-1.0f, 3, true},  {1.0f, 3, false},
                          {1.0f, 1, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lane);
        SetUp();
        Transform* parent = nullptr;
        if (c.parentScaleZ) {
            parent = &engine->scene().CreateObject("Stretch").transform();
            parent->setLocalScale({1.0f, 1.0f, *c.parentScaleZ});
        }
        Box(std::string(ids::RoadPieceNameB), "Untagged", {0, -3, 0}, {100, 1, 16}, 0, parent);
        PickupTrailWalker& w = Walker(10, c.lane);
        w.WalkerStep();
        EXPECT_EQ(w.ended, c.ends);
        EXPECT_EQ(w.laid, 1);  // the step that ends still places its pickup
        // The walker emptied the pool of 10 at its start and laid one pickup. An end therefore
        // brings back 9, and a trail that goes on leaves the pool at 0.
        EXPECT_EQ(director->pendingPickups, c.ends ? 9 : 0);
    }
}

// However many end conditions meet, the remainder goes back to the pool a single time. From 7
// taken, one is laid and 6 return. The case with 0 taken ends before it lays anything.
TEST_F(TrailRig, EndsOncePayingBackWhatIsLeft) {
    struct Case {
        const char* name;
        std::string tag;
        std::string objectName;
        int before;
        int paidBack;
        const char* reason;
    };
    const Case cases[] = {
        {"trail end", std::string(ids::TrailEndTag), "End", 7, 6, "trail-end"},
        // Trail end and lane gate at once: paid back once.
        {"trail end on a gate", std::string(ids::TrailEndTag), std::string(ids::RoadPieceNameB), 7,
         6, "trail-end"},
        // An end obstacle with 3 left after the step's own: no borrowing once ended.
        {"end obstacle", std::string(ids::ObstacleTagB), std::string(ids::TrailEndObstacleName), 4,
         3, "obstacle"},
        {"nothing left", "Untagged", "Road", 0, 0, "nothing-left"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Box(c.objectName, c.tag, {0, -3, 0}, {100, 1, 16});
        PickupTrailWalker& w = Walker(c.before);
        w.WalkerStep();
        const int laid = c.before > 0 ? 1 : 0;
        EXPECT_TRUE(w.ended);
        EXPECT_EQ(w.pickupsLeft, 0);
        EXPECT_EQ(director->pendingPickups, c.paidBack);
        // Stepping and finishing an ended walker must change nothing: no further pickup, no second
        // payment and no second trace line. The object still exists at this point, which keeps
        // these calls valid.
        w.WalkerStep();
        w.WalkerFinish();
        EXPECT_EQ(w.laid, laid);
        EXPECT_EQ(director->pendingPickups, c.paidBack);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]["taken"], c.before);
        EXPECT_EQ(ends[0]["laid"], laid);
        EXPECT_EQ(ends[0]["paidBack"], c.paidBack);
        EXPECT_EQ(ends[0]["reason"], c.reason);
        // The walker's object goes with the next frame. The reference w must not be used after
        // this line.
        engine->Step(kFrame);
        EXPECT_EQ(engine->scene().Find("Walker"), nullptr);
    }
}

// Having laid one pickup, the walker that stepped returns 11 of its 12, and the other returns all
// 12.
TEST_F(TrailRig, AnIdleWalkerEndsAfterTenSeconds) {
    // Only a walker that stepped held the trail flag, so only its end starts the cooldown
    // (2.5 s at the director's sampled speed 0).
    for (bool stepped : {false, true}) {
        SCOPED_TRACE(stepped);
        SetUp();
        Road(-50.0f, 50.0f);
        PickupTrailWalker& w = Walker(12);
        if (stepped) w.WalkerStep();
        // Raises the flag by hand for the walker that never stepped, as if another trail held it.
        // That walker's end must leave the flag up, which the last check of the loop confirms.
        director->trailActive = true;
        // 540 frames are 9 s, short of the limit. The next 62 bring the total to 602, just past 10
        // s. From then on the test reads the director and the trace, no longer the walker.
        test::StepFrames(*engine, 9 * 60);
        EXPECT_FALSE(w.ended);
        test::StepFrames(*engine, 62);
        EXPECT_EQ(director->pendingPickups, stepped ? 11 : 12);
        ASSERT_EQ(ends.size(), 1u);
        EXPECT_EQ(ends[0]["reason"], "idle");
        // 160 frames are about 2.7 s, enough to get past the cooldown of 2.5 s.
        test::StepFrames(*engine, 160);
        EXPECT_EQ(director->trailActive, !stepped);
    }
}

// The second walker's early contact is not wasted: the marker finishes that walker and steps the
// served one in its place, so first has laid 2 while second has laid none. After the longer pause
// the marker changes over, and first stays at 1.
TEST_F(TrailRig, RelayMarkerServesOneWalkerAtATime) {
    // A second walker 0.3 s after the served walker's latest contact is finished; 0.6 s after,
    // it is served instead.
    for (float delay : {0.3f, 0.6f}) {
        SCOPED_TRACE(delay);
        SetUp();
        Road(-50.0f, 50.0f);
        auto& marker = *engine->scene().CreateObject("Marker").AddComponent<WalkerRelayMarker>();
        PickupTrailWalker& first = Walker(20);
        first.gameObject().AddComponent<BoxCollider>()->setIsTrigger(true);
        PickupTrailWalker& second = Walker(20);
        second.gameObject().AddComponent<BoxCollider>()->setIsTrigger(true);
        // Starts the pool at zero, so the 20 expected after the early contact are exactly what the
        // second walker hands back.
        director->pendingPickups = 0;

        // A collider tagged as a walker that carries none is passed by.
        marker.RelayContact(*Box("Stray", std::string(ids::WalkerTag), {0, 50, 0}, {1, 1, 1})
                                 .GetComponent<Collider>());
        EXPECT_EQ(marker.currentWalker.get(), nullptr);
        marker.RelayContact(*first.gameObject().GetComponent<Collider>());
        EXPECT_EQ(first.laid, 1);
        // Turns the delay into whole frames with rounding, 18 for 0.3 s and 36 for 0.6 s. The two
        // lie on either side of the half second at which the marker changes over.
        test::StepFrames(*engine, static_cast<int>(delay * 60.0f + 0.5f));
        marker.RelayContact(*second.gameObject().GetComponent<Collider>());
        if (delay < 0.5f) {
            EXPECT_TRUE(second.ended);
            EXPECT_EQ(second.laid, 0);
            EXPECT_EQ(director->pendingPickups, 20);
            EXPECT_EQ(first.laid, 2);
            EXPECT_EQ(marker.currentWalker.get(), &first);
        } else {
            EXPECT_FALSE(second.ended);
            EXPECT_EQ(second.laid, 1);
            EXPECT_EQ(first.laid, 1);
            EXPECT_EQ(marker.currentWalker.get(), &second);
        }
    }
}

// The game's own trail B and road pieces: a straight, then a turn or junction, then a straight on
// the exit. Every step stays on the road (no arcs), and the trail turns once, onto the exit.
TEST(PickupTrailContentTest, TurnsOnceThroughTheRoadsTurnAndJunctionPieces) {
    struct Case {
        const char* piece;
        int lane;
        int draw;     // the junction's Range(1, 11)
        float exitZ;  // the exit's direction along z
    };
    // Lanes and directions are mixed so that inner and outer side lanes are both taken around the
    // bend. As in the rig above, a junction draw of 6 leads left to +z and 5 leads right to -z.
    const Case cases[] = {{"RoadLeftTurn", 0, 0, 1.0f},   {"RoadLeftTurn", 1, 0, 1.0f},
                          {"RoadLeftTurn", 3, 0, 1.0f},   {"RoadRightTurn", 1, 0, -1.0f},
                          {"RoadRightTurn", 3, 0, -1.0f}, {"RoadJunction", 1, 6, 1.0f},
                          {"RoadJunction", 3, 5, -1.0f},  {"StretchBJunction", 0, 6, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.piece) + " lane " + std::to_string(c.lane));
        // The engine loads the real content directory here, so changes to the prefabs' colliders,
        // names or tags can make this test fail without any change to the walker.
        auto engine = test::MakeEngine(SB_CONTENT_DIR);
        test::AddSceneText(*engine, R"({"objects": [
          {"name": "DirectorObject", "components": [{"type": "RunDirector", "pickupInterval": 1000}]}
        ]})");
        auto source = std::make_unique<ScriptedRandom>();
        ScriptedRandom& random = *source;
        engine->random().SetSource(std::move(source));
        Scene& scene = engine->scene();
        Content& content = engine->content();
        scene.Instantiate(content.RequirePrefab("RoadStraight"), Vector3(0, 0, 0),
                          Quaternion::Euler(0, 0, 0));
        scene.Instantiate(content.RequirePrefab(c.piece), Vector3(20, 0, 0),
                          Quaternion::Euler(0, 0, 0));
        // The exit straight lies 20 beyond the piece in the exit's direction. A yaw of -90 turns
        // its x axis to +z, and 90 turns it to -z.
        scene.Instantiate(content.RequirePrefab("RoadStraight"), Vector3(20, 0, 20 * c.exitZ),
                          Quaternion::Euler(0, c.exitZ > 0 ? -90.0f : 90.0f, 0));
        test::StepFrames(*engine, 2);
        auto* director = scene.Find(ids::DirectorObject)->GetComponent<RunDirector>();
        // The pool and the lane must be in place before the trail is created, because its start in
        // the next frame uses both.
        director->pendingPickups = 25;
        random.QueueInt(c.lane);
        GameObject& object = scene.Instantiate(content.RequirePrefab("PickupTrailB"),
                                               Vector3(-5, 0.8f, 0), Quaternion::Euler(0, 0, 0));
        engine->Step(kFrame);
        auto& walker = *object.GetComponent<PickupTrailWalker>();
        if (c.draw) random.QueueInt(c.draw);
        int turns = 0;
        // Read after the start, so the walker's initial facing does not count as a turn.
        float yaw = walker.transform().eulerAngles().y;
        for (int i = 0; i < 12; ++i) {
            walker.WalkerStep();
            // A constant height shows that no probe missed on the way across the three pieces,
            // since a miss would raise the pickup into an arc.
            EXPECT_NEAR(walker.lastPickup->position().y, 0.8f, 1e-4f) << "step " << i + 1;
            const float now = walker.transform().eulerAngles().y;
            turns += std::abs(now - yaw) > 1.0f ? 1 : 0;
            yaw = now;
        }
        EXPECT_EQ(turns, 1);
        // On the exit, heading along it, within the road's width.
        EXPECT_NEAR(walker.transform().forward().z, c.exitZ, 1e-4f);
        // Multiplying by exitZ folds the two directions into one check: at least 10 of the 20
        // units towards the exit straight must be behind the walker.
        EXPECT_GT(walker.transform().position().z * c.exitZ, 10.0f);
        EXPECT_LT(std::abs(walker.transform().position().x - 20.0f), 3.0f);
    }
}

}  // namespace
}  // namespace sb
