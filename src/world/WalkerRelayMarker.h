#pragma once
// A trigger volume on a junction piece that carries a pickup trail through it: every walker
// contact (trigger enter and stay) steps the walker it serves, so the trail goes on being laid
// while the walker is out of the player's drive volume. It serves one walker at a time: a second
// walker that arrives within 0.5 s of the served walker's latest contact is finished (its
// pickups go back to the pool); after that the newcomer is served instead.
//
// Clock: game time; contacts arrive in the physics contact reports.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class Collider;
class PickupTrailWalker;

class WalkerRelayMarker : public Behaviour {
public:
    Handle<PickupTrailWalker> currentWalker;  // the walker the marker steps
    Handle<Transform> lastWalkerTransform;    // the walker the marker serves
    float lastContactTime = 0.0f;             // game time of that walker's latest contact

    static constexpr float kHoldTime = 0.5f;  // seconds a served walker keeps the marker

    // Trigger enter and stay: only colliders tagged WalkerTag count.
    void RelayContact(Collider& other);

private:
    bool warnedMissingWalker_ = false;
};

}  // namespace sb
