#pragma once
// A road object the vehicle knocks into the air (a cone in the road's middle): it idles in slow
// motion (its idle clip at speed 0.1) until the vehicle touches it; then it plays the body impact
// cue (unless `silentImpact`), plays its flight clip, is pushed by its launch force every frame,
// turns its back toward its direction of flight, and is removed 3 s after the touch or in the
// first frame it is higher than 25. Its rigid body has gravity off and only a trigger, so nothing
// stops its flight.
//
// Clock: game time. Contacts: trigger enter, from the vehicle (the object named PlayerChildName)
// only; a second touch in flight sounds again, restarts the flight clip and starts another
// removal wait (the first still removes it).
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/core/Vector3.h"

namespace sb {

class Collider;

class KnockedBody : public Behaviour {
public:
    float turnRate = 0.0f;                      // scene data: rate of the turn toward the flight
    bool launched = false;                      // the vehicle has touched the body
    float launchTime = 0.0f;                    // game time of the latest launch
    Vector3 flightDirection = Vector3::zero();  // the body's velocity, at most unit length
    Vector3 launchForce = Vector3::zero();      // applied every frame after the launch
    bool silentImpact = false;                  // scene data: no impact cue at the launch

    static constexpr float kIdleSpeed = 0.1f;
    static constexpr float kLifetime = 3.0f;        // seconds of game time after the launch
    static constexpr float kRemovalHeight = 25.0f;  // world y

    // Trigger enter: returns KnockRoutine.
    Routine StartKnock(Collider& other);
    // Per frame: the height check, then the push and the turn while launched.
    void KnockedBodyUpdate();
    // Start message: draws the launch force and plays the idle clip slowly.
    void InitKnockedBody();

private:
    Routine KnockRoutine(Collider& other);
    // Plays `clip` at `speed`, when the object has an Animation with that clip.
    void PlayClip(std::string_view clip, float speed);
    void SetClipSpeed(std::string_view clip, float speed);
};

}  // namespace sb
