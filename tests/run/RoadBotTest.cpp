// The road bot on the vehicle rig: what it swipes for, when, and the touches it queues. The
// fixture's SwipeReader reads touch 0 the way the run controls do (start minus current position,
// in hundredths of an inch at the screen's dpi; vertical beyond 16, horizontal beyond 25, a dash
// beyond 35) and writes the move command, so the bot's timing meets the real jump, duck, turn
// and crash rules of the vehicle.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "VehicleRig.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "run/RoadBot.h"
#include "shared/Identifiers.h"

namespace sb {

// The run controls' swipe rule, as a stand-in for the scene controller in these tests.
class SwipeReader : public Behaviour {
public:
    Vector2 start;
    bool consumed = false;
    int lastCommand = 0;
    bool lastDash = false;
    int fired = 0;

    void ReadSwipe() {
        Input& in = input();
        if (in.touchCount() == 0) return;
        const Touch touch = in.GetTouch(0);
        if (touch.phase == TouchPhase::Began) {
            start = touch.position;
            consumed = false;
        }
        const Vector2 d = start - touch.position;
        const Vector2 s = d * (100.0f / in.dpi());
        if (touch.phase != TouchPhase::Moved || consumed) return;
        if (!(std::fabs(s.x) > 25.0f || std::fabs(s.y) > 16.0f)) return;
        if (!(d.x * d.x + d.y * d.y > 120.0f)) return;
        consumed = true;
        int command = 0;
        lastDash = false;
        if (std::fabs(s.y) < 1.4f * std::fabs(s.x)) {
            command = s.x < 0 ? 3 : 2;
            lastDash = std::fabs(s.x) > 35.0f;
        }
        if (std::fabs(s.x) < 1.2f * std::fabs(s.y)) command = s.y < 0 ? 1 : 4;
        lastCommand = command;
        ++fired;
        if (GameObject* player = scene().Find(ids::PlayerObject)) {
            if (auto* run = player->GetComponent<PlayerRunController>())
                run->moveCommand = static_cast<PlayerRunController::MoveCommand>(command);
        }
    }
};

SB_REGISTER_COMPONENT(SwipeReader) {
    t.ExecutionOrder(-100);
    t.Update(&SwipeReader::ReadSwipe);
}

namespace {

using test::kFrame;

class RoadBotTest : public test::VehicleRig {
protected:
    void SetUp() override { Drive(30.0f); }

    void Drive(float speed) {
        Build();
        run->speed = speed;
        reader = engine->scene().CreateObject("Controls").AddComponent<SwipeReader>();
        bot = RoadBot();
    }

    // A prefab of the game's content at a world position (and yaw).
    GameObject& Place(const std::string& prefab, Vector3 at, float yaw = 90.0f) {
        test::AddSceneText(*engine, "{\"objects\": [{\"prefab\": \"" + prefab +
                                        "\", \"position\": [" + std::to_string(at.x) + ", " +
                                        std::to_string(at.y) + ", " + std::to_string(at.z) +
                                        "], \"euler\": [0, " + std::to_string(yaw) + ", 0]}]}");
        return *engine->scene().roots().back();
    }

    // One frame as the runner plays it: the bot, then the engine.
    void Frame() {
        bot.BeforeFrame(*engine);
        engine->Step(kFrame);
    }
    void Play(float seconds) {
        const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
        for (int i = 0; i < frames; ++i)
            Frame();
    }
    float PlayerX() const { return run->transform().position().x; }

    SwipeReader* reader = nullptr;
    RoadBot bot;
};

// Obstacles of the game's content in the vehicle's lane: each is met with its move, once, in time
// (the vehicle passes without a crash). Beside the lane nothing is swiped, unless a scale
// stretches the obstacle into it.
TEST_F(RoadBotTest, MeetsEachObstacleWithItsMoveOnce) {
    struct Case {
        const char* prefab;
        float side;  // world z of the obstacle
        int command;
        float widen = 1.0f;  // local x scale (across the road at the placed yaw)
    };
    const Case cases[] = {
        {"ObstacleA", 0.0f, 1},        {"ObstacleB", 0.0f, 1},     {"ObstacleC", 0.0f, 1},
        {"DashBreakable", 0.0f, 1},    {"KnockdownRamp", 0.0f, 1}, {"DuckObstacle", 0.0f, 4},
        {"LowOverhead", 0.0f, 4},      {"ObstacleA", -3.0f, 0},    {"LowOverhead", -5.0f, 0},
        {"ObstacleA", -3.0f, 1, 3.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.prefab << " at z " << c.side << " widened " << c.widen);
        Drive(30.0f);
        GameObject& obstacle = Place(c.prefab, Vector3(PlayerX() + 40.0f, -2.5f, c.side));
        obstacle.transform().setLocalScale(Vector3(c.widen, 1.0f, 1.0f));
        Play(2.5f);
        EXPECT_FALSE(run->crashed);
        EXPECT_EQ(reader->fired, c.command == 0 ? 0 : 1);
        EXPECT_EQ(reader->lastCommand, c.command);
        EXPECT_EQ(bot.swipes(), reader->fired);
    }
}

// Take-off timing holds from the slowest to the fastest run speed.
TEST_F(RoadBotTest, ClearsABarrierAtEverySpeed) {
    for (float speed : {28.0f, 45.0f, 75.0f}) {
        SCOPED_TRACE(speed);
        Drive(speed);
        Place("ObstacleA", Vector3(PlayerX() + speed * 2.0f, -2.5f, 0.0f));
        Play(3.0f);
        EXPECT_FALSE(run->crashed);
        EXPECT_EQ(run->jumps, 1);
    }
}

// Two barriers close together are one jump; a duck gate right after the landing is still ducked.
TEST_F(RoadBotTest, OneJumpForCloseBarriersThenADuck) {
    const float x = PlayerX() + 40.0f;
    Place("ObstacleA", Vector3(x, -2.5f, 0.0f));
    Place("ObstacleB", Vector3(x + 4.0f, -2.5f, 0.0f));
    Place("DuckObstacle", Vector3(x + 40.0f, -2.5f, 0.0f));
    Play(4.0f);
    EXPECT_FALSE(run->crashed);
    EXPECT_EQ(run->jumps, 1);
    EXPECT_EQ(reader->fired, 2);
    EXPECT_EQ(reader->lastCommand, 4);
}

// Turn pieces of the game's content: the turn is taken on the piece, with no dash; junctions
// alternate, left first.
TEST_F(RoadBotTest, TurnsAtTurnPiecesWithoutDashing) {
    struct Case {
        std::vector<const char*> pieces;
        std::vector<int> yawChanges;
    };
    const Case cases[] = {
        {{"RoadLeftTurn"}, {-90}},
        {{"RoadRightTurn"}, {90}},
        {{"RoadJunction", "RoadJunction"}, {-90, 90}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pieces.front());
        std::vector<int> seen;
        Drive(30.0f);
        float x = PlayerX() + 40.0f;
        for (size_t i = 0; i < c.pieces.size(); ++i) {
            Place(c.pieces[i], Vector3(x, 0.0f, 0.0f), 0.0f);
            const float turnTime = run->turnTime;
            ASSERT_TRUE(StepUntil(
                [&] {
                    bot.BeforeFrame(*engine);
                    return run->turnTime != turnTime;
                },
                3.0f));
            EXPECT_FALSE(reader->lastDash);
            // On the piece: the turn volume reaches 7 units either side of its centre, and the
            // vehicle's front meets it 1.1 units ahead of the vehicle's centre.
            EXPECT_NEAR(run->transform().position().x, x, 7.0f + RoadBot::kHalfLength + 0.5f);
            seen.push_back(run->yawAfterTurn - run->yawBeforeTurn);
            // Straight on for the next piece: the test road has no second leg.
            test::StepFrames(*engine, 30);
            run->transform().setEulerAngles(Vector3(0.0f, 0.0f, 0.0f));
            run->transform().setPosition(Vector3(x + 20.0f, 0.0f, 0.0f));
            x += 60.0f;
            engine->scene().Destroy(engine->scene().roots().back());
            test::StepFrames(*engine, 30);
        }
        EXPECT_EQ(seen, c.yawChanges);
    }
}

// Where the road crosses a turn or junction piece laid earlier (across the road or against it),
// the bot does not swipe for it.
TEST_F(RoadBotTest, IgnoresTurnPiecesLyingAcrossTheRoad) {
    for (const char* piece : {"RoadLeftTurn", "RoadRightTurn", "RoadJunction"}) {
        for (float yaw : {90.0f, 180.0f, 270.0f}) {
            SCOPED_TRACE(testing::Message() << piece << " at yaw " << yaw);
            Drive(30.0f);
            Place(piece, Vector3(PlayerX() + 40.0f, 0.0f, 0.0f), yaw);
            Play(2.0f);
            EXPECT_EQ(bot.swipes(), 0);
        }
    }
}

TEST_F(RoadBotTest, StaysStillWhileCrashed) {
    Place("ObstacleA", Vector3(PlayerX() + 10.0f, -2.5f, 0.0f));
    run->crashed = true;
    Play(1.0f);
    EXPECT_EQ(bot.swipes(), 0);
    EXPECT_EQ(engine->input().touchCount(), 0);
}

// The swipe as the input sees it: down, two moves, up, on the bot's finger; the first move
// alone fires it, beyond the move's threshold and short of the dash, at any screen density.
TEST_F(RoadBotTest, SwipeFiresOnItsFirstMoveAtAnyDensity) {
    for (float dpi : {96.0f, 163.0f, 326.0f, 458.0f}) {
        SCOPED_TRACE(dpi);
        Drive(30.0f);
        engine->input().SetDpi(dpi);
        Place("LowOverhead", Vector3(PlayerX() + 15.0f, -2.5f, 0.0f));
        std::vector<TouchPhase> phases;
        int firedAtMove = -1;
        for (int i = 0; i < 60 && (phases.empty() || phases.back() != TouchPhase::Ended); ++i) {
            Frame();
            if (engine->input().touchCount() == 0) continue;
            const Touch t = engine->input().GetTouch(0);
            EXPECT_EQ(t.fingerId, RoadBot::kFingerId);
            phases.push_back(t.phase);
            if (reader->fired == 1 && firedAtMove < 0)
                firedAtMove = static_cast<int>(phases.size());
        }
        const std::vector<TouchPhase> expected = {TouchPhase::Began, TouchPhase::Moved,
                                                  TouchPhase::Moved, TouchPhase::Ended};
        EXPECT_EQ(phases, expected);
        EXPECT_EQ(firedAtMove, 2);
        EXPECT_EQ(reader->lastCommand, 4);
    }
    for (RoadBot::Move m : {RoadBot::Move::LeftTurn, RoadBot::Move::RightTurn}) {
        const Vector2 travel = RoadBot::SwipeTravel(m, RoadBot::kSwipeHundredths, 326.0f);
        const float hundredths = std::fabs(travel.x) * 100.0f / 326.0f;
        EXPECT_GT(hundredths, 25.0f);
        EXPECT_LE(hundredths, 35.0f);  // a turn, not a dash
    }
}

}  // namespace
}  // namespace sb
