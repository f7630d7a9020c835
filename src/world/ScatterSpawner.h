#pragma once
// A roadside prop spawner that places copies at random offsets beside itself, in its own axes
// (side = its x axis, along = its z axis), once at its start, and then stays as an inert
// component of its object. The placed copies stand at the scene's root.
//
// Side mode: `sidePrefabA` 9..40 to the side and -16..18 along, then (0.1 s and a frame later)
// `sidePrefabB` 12..30 to the side and -18..16 along. Normal mode: a draw of 0..8 places
// `choicePrefab1` (1) or `choicePrefab2` (2) 20 to the side, then `sidePrefabB` 12..30 to the side
// and -13..13 along, all in one frame. Clock: game time; the prefabs and the mode are scene data.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class ScatterSpawner : public Behaviour {
public:
    Handle<Transform> placedProp;     // the copy placed last
    Handle<Transform> choicePrefab1;  // scene data: placed for draw 1 (normal mode)
    Handle<Transform> choicePrefab2;  // scene data: placed for draw 2 (normal mode)
    Handle<Transform> sidePrefabA;    // scene data: first offset copy of side mode
    Handle<Transform> sidePrefabB;    // scene data: the offset copy of both modes
    bool sideMode = false;            // scene data

    static constexpr float kChoiceSide = 20.0f;  // units to the side of a choice prop
    static constexpr float kSideWait = 0.1f;     // seconds of game time

    // Start message: returns ScatterPropsRoutine.
    Routine StartScatterProps();

private:
    Routine ScatterPropsRoutine();
};

}  // namespace sb
