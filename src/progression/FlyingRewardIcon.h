#pragma once
// The icon that an achievement row's banner sends to the score multiplier of the missions list:
// it spins about its forward axis and flies from where it was made to MultiplierTargetObject
// along flightCurve (progress 0..1 over seconds of game time). 0.1 s before the curve ends it
// hides, raises the list's shown multiplier by one and plays the arrival cue, once. It keeps
// following the curve hidden; nothing destroys it.
#include "platform/animation/AnimationCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Vector3.h"

namespace sb {

class MissionsList;

class FlyingRewardIcon : public Behaviour {
public:
    static constexpr float kArrivalLead = 0.1f;  // seconds before the curve's end

    AnimationCurve flightCurve;
    Handle<MissionsList> missionsList;  // on MissionsListObject, found at start
    Vector3 targetPosition;             // world position of MultiplierTargetObject at start
    float startTime = 0.0f;             // seconds of game time
    Vector3 startPosition;
    bool flying = false;
    int spinSpeed = 0;  // degrees per second, -300..299

    // Start message.
    void InitFlyingIcon();
    // Per-frame message.
    void FlyingIconUpdate();
};

}  // namespace sb
