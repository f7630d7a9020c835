#pragma once
// The test driver behind `--bot`: plays RunScene as a careful player would, through the same
// input path as a person. It only reads the scene and queues touches and tilt into the engine's
// Input; it never writes game state.
//
// Each frame, before the engine steps, it looks at the road ahead of PlayerObject in the player
// run's own frame (along its +x, sideways along its +z): turn and junction volumes and obstacles
// by tag, each as the box of its collider. It swipes
//   left or right  for a left or right turn volume (junctions alternate, left first), so that
//                  the command is waiting when the vehicle enters the volume (the run keeps a
//                  turn command for half a second), and again when it is inside one without
//                  having turned and the first command has run out;
//   up             to jump an obstacle that must be cleared (barriers, the knockdown ramp, the
//                  dash breakable), taking off so that the top of the jump is over it;
//   down           to duck under a low overhead or a duck gate, unless a duck already lasts past
//   it.
// Turn and junction volumes count only on pieces laid along the run's heading: where the endless
// road crosses a piece laid earlier that is still there, that piece's turn is not the road's.
// The nearest obstacle or volume whose moment has come wins; each is answered once. Nothing is
// done while the run is crashed, and the jump or duck waits while the vehicle is early in the
// air (the run drops such commands; later in the air it keeps them for the landing).
//
// A swipe is a touch on finger kFingerId: down at the swipe origin (the screen's centre column,
// a little above the middle), moved by the swipe's length in the next frame, moved
// kFollowThroughHundredths further in the frame after, and lifted there in the fourth frame.
// Lengths are in hundredths of an inch at the Input's dpi, the measure of the run controls: the
// first move alone covers kSwipeHundredths, more than the vertical (16) and horizontal (25)
// thresholds but short of the dash length (35), so a turn swipe turns without dashing and every
// swipe fires on its first moved frame. Tilt is held level (acceleration x 0: the vehicle keeps to
// the middle of the road).
//
// Clock: the bot reads game time (Time::time) and the run's speed in units per second; one
// gesture at a time, one event per frame.
#include <cstdint>
#include <deque>
#include <vector>

#include "platform/app/FrameDriver.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector2.h"
#include "platform/input/InputEvent.h"

namespace sb {

class PlayerRunController;
class Transform;
class VehicleBody;

class RoadBot : public FrameDriver {
public:
    // The bot leaves every frame before this real time (seconds since start-up) alone.
    explicit RoadBot(double fromRealSeconds = 0.0) : from_(fromRealSeconds) {}

    enum class Move { None, Jump, LeftTurn, RightTurn, Duck };

    static constexpr int kFingerId = 9;
    static constexpr float kSwipeHundredths = 30.0f;
    static constexpr float kFollowThroughHundredths = 2.0f;
    static constexpr float kFallbackDpi = 160.0f;  // when the Input reports no density
    // Swipe origin as a fraction of the screen: centre column, just above the middle (clear of
    // the pause corner at the bottom right).
    static constexpr float kOriginX = 0.5f, kOriginY = 0.55f;

    // Lead times in game seconds of travel at the current speed, measured to the near edge of the
    // thing ahead from the vehicle's front.
    static constexpr float kTurnLead = 0.2f;
    static constexpr float kJumpLead = 0.42f;   // a jump peaks about 0.39 s after take-off
    static constexpr float kDuckLead = 0.4f;    // a duck lasts 1 s
    static constexpr float kLookAhead = 1.5f;   // how far ahead the bot looks, in seconds
    static constexpr float kTurnRetry = 0.55f;  // a kept turn command has run out by then
    static constexpr float kAirGate = 0.4f;     // early in the air jump and duck commands drop
    // The vehicle's box in the run's frame: half its length (along) and half its width (side),
    // and the side clearance the bot keeps.
    static constexpr float kHalfLength = 1.1f;
    static constexpr float kHalfWidth = 0.7f;
    static constexpr float kSideMargin = 0.2f;
    // A turn piece counts when its road axis is within about 45 degrees of the run's (cosine).
    static constexpr float kAlongRoad = 0.7f;

    void BeforeFrame(Engine& engine) override;

    // The last move the bot swiped for and how many swipes it has made.
    Move lastMove() const { return lastMove_; }
    int swipes() const { return swipes_; }
    bool gestureInProgress() const { return !pending_.empty(); }

    // The screen travel of a swipe for `move`, in pixels (x right, y up), at `dpi`.
    static Vector2 SwipeTravel(Move move, float hundredths, float dpi);

private:
    struct Sighting {
        Move move = Move::None;  // Jump, Duck, LeftTurn, RightTurn; None for a junction
        bool junction = false;
        float nearAlong = 0, farAlong = 0;  // along the road from the vehicle's centre
        GameObject* object = nullptr;
    };
    struct Answered {
        Handle<GameObject> object;
        float time = 0;  // game time of the latest swipe for it
        Move move = Move::None;
    };

    bool FindPlayer(Engine& engine);
    void Look(Engine& engine, std::vector<Sighting>& out) const;
    Move Decide(Engine& engine, const std::vector<Sighting>& seen);
    void Swipe(Engine& engine, Move move);
    void HoldTiltLevel(Engine& engine);
    Answered* AnsweredEntry(const GameObject* object);

    Handle<PlayerRunController> run_;
    Handle<VehicleBody> body_;
    Handle<Transform> root_;
    std::deque<InputEvent> pending_;  // the rest of the gesture, one event per frame
    std::vector<Answered> answered_;
    std::vector<Sighting> seen_;  // reused every frame
    int junctions_ = 0;
    double from_ = 0.0;  // real seconds
    int swipes_ = 0;
    Move lastMove_ = Move::None;
};

}  // namespace sb
