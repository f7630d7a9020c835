#pragma once
// The director spawner's prop: an invisible trigger on a kinematic body that swells by a factor
// of 1.2 every frame (whatever the frame time) for its two-second life. When it starts it places
// the director's `aheadPropPrefab` 35 units along its own x axis, and every burnable prop it
// touches (its renderer's material uses the burnable shader) starts to burn. The physics layer
// bounds collider extents, so its size past a few hundred frames stays harmless.
//
// Clock: game time (the life), frames (the growth). Contacts: trigger enter. Without
// DirectorObject it places no ahead prop and still grows and goes.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace sb {

class Collider;

class GrowingProp : public Behaviour {
public:
    static constexpr float kGrowthPerFrame = 0.2f;  // local scale gains this share every frame
    static constexpr float kAheadDistance = 35.0f;  // units along the own x axis
    static constexpr float kLifetime = 2.0f;        // seconds of game time

    // Trigger enter: a touched burnable prop gets a MaterialBurn (never a second one).
    void IgniteContact(Collider& other);
    // Per frame: local scale × 1.2.
    void GrowUpdate();
    // Start message: returns GrowingRoutine.
    Routine StartGrowing();

private:
    Routine GrowingRoutine();
};

}  // namespace sb
