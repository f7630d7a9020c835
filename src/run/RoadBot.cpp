#include "run/RoadBot.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

#include "platform/core/Engine.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/physics/BoxCollider.h"
#include "run/PlayerRunController.h"
#include "run/VehicleBody.h"
#include "shared/Identifiers.h"

namespace sb {

namespace {

struct TagMove {
    ids::Id tag;
    RoadBot::Move move;
    bool junction;
};

// What each tag asks of a careful player. A junction turns either way.
constexpr std::array<TagMove, 10> kTagMoves{{
    {ids::JunctionPieceTag, RoadBot::Move::None, true},
    {ids::LeftTurnPieceTag, RoadBot::Move::LeftTurn, false},
    {ids::RightTurnPieceTag, RoadBot::Move::RightTurn, false},
    {ids::ObstacleTagA, RoadBot::Move::Jump, false},
    {ids::ObstacleTagB, RoadBot::Move::Jump, false},
    {ids::ObstacleTagC, RoadBot::Move::Jump, false},
    {ids::DashBreakableTag, RoadBot::Move::Jump, false},
    {ids::KnockdownTag, RoadBot::Move::Jump, false},
    {ids::LowOverheadTag, RoadBot::Move::Duck, false},
    {ids::DuckObstacleTag, RoadBot::Move::Duck, false},
}};

const TagMove* MoveForTag(const std::string& tag) {
    for (const TagMove& t : kTagMoves) {
        if (tag == t.tag) return &t;
    }
    return nullptr;
}

// How far the chain from `t` up to the root can stretch or shrink a length: the products of each
// level's largest and smallest absolute scale. A length d in `t`'s space is at most d * most in
// the world; a world length L is at most L / least in `t`'s space.
struct Stretch {
    float most = 1.0f, least = 1.0f;
};

Stretch StretchOf(const Transform& t) {
    Stretch k;
    for (const Transform* p = &t; p; p = p->parent()) {
        const Vector3 s = p->localScale();
        k.most *= std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
        k.least *= std::min({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    }
    return k;
}

bool IsTurn(RoadBot::Move m) {
    return m == RoadBot::Move::LeftTurn || m == RoadBot::Move::RightTurn;
}

}  // namespace

Vector2 RoadBot::SwipeTravel(Move move, float hundredths, float dpi) {
    const float pixels = hundredths * (dpi > 0.0f ? dpi : kFallbackDpi) / 100.0f;
    switch (move) {
        case Move::Jump:
            return {0.0f, pixels};  // finger up
        case Move::Duck:
            return {0.0f, -pixels};
        case Move::LeftTurn:
            return {-pixels, 0.0f};  // finger to the left
        case Move::RightTurn:
            return {pixels, 0.0f};
        case Move::None:
            break;
    }
    return {0.0f, 0.0f};
}

void RoadBot::BeforeFrame(Engine& engine) {
    if (engine.time().realtimeSinceStartup() < from_) return;
    // A gesture under way goes on whatever happens in the run: a finger is never left down.
    if (!pending_.empty()) {
        engine.input().QueueEvent(pending_.front());
        pending_.pop_front();
        return;
    }
    if (!FindPlayer(engine)) return;
    HoldTiltLevel(engine);
    if (run_->crashed) return;
    std::erase_if(answered_, [&](const Answered& a) {
        return !a.object || engine.time().time() - a.time > 10.0f;
    });
    seen_.clear();
    Look(engine, seen_);
    const Move move = Decide(engine, seen_);
    if (move != Move::None) Swipe(engine, move);
}

bool RoadBot::FindPlayer(Engine& engine) {
    if (run_ && body_ && root_) return true;
    GameObject* player = engine.scene().Find(ids::PlayerObject);
    PlayerRunController* run = player ? player->GetComponent<PlayerRunController>() : nullptr;
    Transform* root = player ? player->transform().Find(ids::PlayerChildName) : nullptr;
    VehicleBody* body = root ? root->gameObject().GetComponent<VehicleBody>() : nullptr;
    run_ = run;
    root_ = root;
    body_ = body;
    return run && root && body;
}

void RoadBot::HoldTiltLevel(Engine& engine) {
    if (engine.input().acceleration().x != 0.0f) engine.input().QueueEvent(InputEvent::Tilt(0.0f));
}

void RoadBot::Look(Engine& engine, std::vector<Sighting>& out) const {
    const Transform& frame = run_->transform();
    const Vector3 vehicle = root_->localPosition();  // in the run's frame
    const float speed = std::max(run_->speed, 1.0f);
    const float reach = kHalfLength + speed * kLookAhead + 5.0f;
    const float sideReach = kHalfWidth + kSideMargin;
    const float frameStretch = StretchOf(frame).least;
    engine.scene().ForEachObject([&](GameObject& object) {
        if (!object.activeInHierarchy()) return;
        const TagMove* tagMove = MoveForTag(object.tag);
        if (!tagMove) return;
        const Transform& t = object.transform();
        // The box of the collider (or a unit box at the object), in the object's space.
        Vector3 centre, half(0.5f, 0.5f, 0.5f);
        if (const auto* box = object.GetComponent<BoxCollider>()) {
            centre = box->center();
            half = box->size() * 0.5f;
        }
        // Far ahead, long passed or well beside the path, told from the box's centre and a sphere
        // around it before its corners are worked out (most of the road is one of these). The
        // sphere is grown a little for rounding, so what it passes the corners decide.
        if (frameStretch > 0.0f) {
            const Vector3 mid = frame.InverseTransformPoint(t.TransformPoint(centre)) - vehicle;
            const float radius = half.magnitude() * StretchOf(t).most / frameStretch;
            const float slack = radius * 1e-3f + 0.01f;
            const float r = radius + slack;
            if (mid.x + r < -kHalfLength || mid.x - r > reach) return;
            if (mid.z + r < -sideReach || mid.z - r > sideReach) return;
        }
        // A turn or junction counts only on a piece laid along the way the vehicle drives: where
        // the endless road crosses a piece laid earlier and not yet removed, that piece lies
        // across the road (or against it), and its volume must not take the turn.
        if (tagMove->move == Move::LeftTurn || tagMove->move == Move::RightTurn ||
            tagMove->junction) {
            const Transform& piece = t.parent() ? *t.parent() : t;
            const Vector3 pieceAhead = piece.TransformDirection(Vector3(1.0f, 0.0f, 0.0f));
            const Vector3 runAhead = frame.TransformDirection(Vector3(1.0f, 0.0f, 0.0f));
            if (Vector3::Dot(pieceAhead, runAhead) < kAlongRoad) return;
        }
        // The box's corners in the run's frame.
        float nearAlong = std::numeric_limits<float>::max();
        float farAlong = std::numeric_limits<float>::lowest();
        float sideLow = nearAlong, sideHigh = farAlong;
        for (int corner = 0; corner < 8; ++corner) {
            const Vector3 local(centre.x + ((corner & 1) ? half.x : -half.x),
                                centre.y + ((corner & 2) ? half.y : -half.y),
                                centre.z + ((corner & 4) ? half.z : -half.z));
            const Vector3 p = frame.InverseTransformPoint(t.TransformPoint(local)) - vehicle;
            nearAlong = std::min(nearAlong, p.x);
            farAlong = std::max(farAlong, p.x);
            sideLow = std::min(sideLow, p.z);
            sideHigh = std::max(sideHigh, p.z);
        }
        if (farAlong < -kHalfLength || nearAlong > reach) return;  // passed, or too far
        if (sideHigh < -sideReach || sideLow > sideReach) return;  // beside the vehicle's path
        out.push_back({tagMove->move, tagMove->junction, nearAlong, farAlong, &object});
    });
}

RoadBot::Answered* RoadBot::AnsweredEntry(const GameObject* object) {
    for (Answered& a : answered_) {
        if (a.object.get() == object) return &a;
    }
    return nullptr;
}

RoadBot::Move RoadBot::Decide(Engine& engine, const std::vector<Sighting>& seen) {
    const float now = engine.time().time();
    const float speed = std::max(run_->speed, 1.0f);
    const VehicleBody& body = *body_;
    const bool earlyInAir = body.airborne && now <= body.bounceTime + kAirGate;

    const Sighting* chosen = nullptr;
    float chosenGap = std::numeric_limits<float>::max();
    for (const Sighting& s : seen) {
        // Gap from the vehicle's front to the near edge; negative once the vehicle is in it.
        const float gap = s.nearAlong - kHalfLength;
        const bool turn = s.junction || IsTurn(s.move);
        const Answered* answered = AnsweredEntry(s.object);
        if (turn) {
            if (gap > speed * kTurnLead) continue;
            if (s.farAlong < 0.0f) continue;  // past the middle of the volume: too late to matter
            if (answered) {
                // Again only inside the volume, when the first command ran out without a turn.
                const bool inside = gap <= 0.0f;
                const bool turnedSince = run_->turnTime >= answered->time;
                if (!inside || turnedSince || !run_->turnReady ||
                    now - answered->time < kTurnRetry) {
                    continue;
                }
            }
        } else {
            if (answered) continue;
            if (s.move == Move::Jump && gap > speed * kJumpLead) continue;
            if (s.move == Move::Duck && gap > speed * kDuckLead) continue;
            if (earlyInAir) continue;
        }
        if (gap < chosenGap) {
            chosen = &s;
            chosenGap = gap;
        }
    }
    if (!chosen) return Move::None;

    if (Answered* again = AnsweredEntry(chosen->object)) {
        // A turn tried again keeps its first direction (a junction's too).
        again->time = now;
        return again->move;
    }
    Move move = chosen->move;
    if (chosen->junction) move = (junctions_++ % 2 == 0) ? Move::LeftTurn : Move::RightTurn;
    if (move == Move::Duck && body.ducking) {
        // A duck that outlasts the vehicle's passage needs no new swipe.
        const float leaveTime = now + (chosen->farAlong + kHalfLength) / speed;
        if (body.duckEndTime > leaveTime) {
            answered_.push_back({chosen->object, now, Move::None});
            return Move::None;
        }
    }
    answered_.push_back({chosen->object, now, move});
    if (move == Move::Jump) {
        // One jump clears everything that it passes over: the barriers close behind this one.
        const float clearAlong = chosen->nearAlong + speed * 0.3f;
        for (const Sighting& s : seen) {
            if (s.move == Move::Jump && s.farAlong <= clearAlong && !AnsweredEntry(s.object)) {
                answered_.push_back({s.object, now, Move::Jump});
            }
        }
    }
    return move;
}

void RoadBot::Swipe(Engine& engine, Move move) {
    Input& input = engine.input();
    const Vector2 origin(static_cast<float>(input.screenWidth()) * kOriginX,
                         static_cast<float>(input.screenHeight()) * kOriginY);
    const Vector2 first = origin + SwipeTravel(move, kSwipeHundredths, input.dpi());
    const Vector2 last =
        origin + SwipeTravel(move, kSwipeHundredths + kFollowThroughHundredths, input.dpi());
    input.QueueEvent(InputEvent::TouchDown(kFingerId, origin.x, origin.y));
    pending_.push_back(InputEvent::TouchMove(kFingerId, first.x, first.y));
    pending_.push_back(InputEvent::TouchMove(kFingerId, last.x, last.y));
    pending_.push_back(InputEvent::TouchUp(kFingerId, last.x, last.y));
    lastMove_ = move;
    ++swipes_;
    // The swipe as an input-script line would name it, on the real-time clock the scripts use.
    constexpr std::array<const char*, 5> kNames{"none", "up", "left", "right", "down"};
    engine.trace().Event("bot-swipe", {{"swipe", kNames[static_cast<size_t>(move)]},
                                       {"realtime", engine.time().realtimeSinceStartup()}});
}

}  // namespace sb
