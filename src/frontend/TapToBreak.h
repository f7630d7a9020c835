#pragma once
// Replaces its object by `replacementPrefab` (the broken pieces) after a tap. The touch-down
// decides: a first touch that begins on a collider named BreakTargetName arms the break, one
// that begins on another collider disarms it (a ray that hits nothing changes nothing), and the
// end of the touch then breaks an armed object wherever the finger is. The test is on the
// collider's name only, so every TapToBreak of a scene breaks on a tap on any such collider.
//
// Rays run from the engine's current camera (Camera::Current) through the first touch, without
// a length limit; with no camera nothing is hit.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class TapToBreak : public Behaviour {
public:
    Handle<Transform> replacementPrefab;  // scene data
    bool touchedTarget = false;           // armed by the last touch-down that hit a collider

    // Per-frame message.
    void TapToBreakUpdate();
    // Puts the replacement in the object's place and removes the object.
    void BreakApart();
};

}  // namespace sb
