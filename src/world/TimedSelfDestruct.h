#pragma once
// A short-lived effect (the hit objects' burst): it removes its own object 0.27 s after its
// start, and anything touching it before then (trigger or collision enter) removes its parent
// object with it. It stands under its own prop root, never under a road piece or the vehicle,
// since a touch takes the parent.
//
// Clock: game time.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace sb {

class Collider;
struct Collision;

class TimedSelfDestruct : public Behaviour {
public:
    static constexpr float kLifetime = 0.27f;  // seconds of game time

    // Any touch: removes the parent's object (when there is one) and the own object.
    void RemoveWithParent();
    // Start message: returns SelfDestructRoutine.
    Routine StartSelfDestruct();
    // Trigger and collision enter: RemoveWithParent.
    void RemoveOnTrigger(Collider& other);
    void RemoveOnCollision(const Collision& collision);

private:
    Routine SelfDestructRoutine();
};

}  // namespace sb
