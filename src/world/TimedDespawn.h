#pragma once
// Removes its scene object, and the object's parent, a fixed time after its start, or 6 s after
// a single pass. Sits on every road spawn point (the lifetime removes the spawn points that never
// build, such as the branch of a junction that the player did not take) and on every road piece
// (so pieces left behind and untaken branches never pile up). The run scene's first spawn point
// starts with it disabled until the run flow enables it.
//
// Clock: game time. MarkPassed and StartPassTimeout are messages sent by name (scene data decides
// who sends them); the pass timeout counts passes only, a second pass leaves the object to its
// lifetime.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace sb {

class TimedDespawn : public Behaviour {
public:
    int lifetime = 25;         // seconds of game time from the start message to the removal
    bool passed = false;       // MarkPassed was received
    bool passedTwice = false;  // MarkPassed was received at least twice

    static constexpr float kPassTimeout = 6.0f;  // seconds of game time

    // Removes the parent's object (when there is a parent), then the own object.
    void DespawnWithParent();
    // Message: starts the 6 s check; removes the object then if it was passed exactly once.
    Routine StartPassTimeout();
    // Message: counts a pass.
    void MarkPassed();
    // Start message: runs the lifetime.
    Routine StartLifetime();

    Routine LifetimeRoutine();
    Routine PassTimeoutRoutine();
};

}  // namespace sb
