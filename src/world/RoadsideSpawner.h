#pragma once
// A roadside prop spawner that places copies at random offsets beside itself, in its own axes
// (side = its x axis, along = its z axis), once at its start, and then stays as an inert
// component of its object. The placed copies stand at the scene's root.
//
// Side mode: `sidePrefab` twice, 0.1 s apart, each 12..30 to the side and -18..16 along. Normal
// mode: a draw of 1..3 places `choicePrefab` (2) 20 to the side, then `sidePrefab` twice, each
// 12..30 to the side and -13..13 along, all in one frame. Clock: game time; the prefabs and the
// mode are scene data.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class RoadsideSpawner : public Behaviour {
public:
    Handle<Transform> placedProp;    // the copy placed last
    Handle<Transform> choicePrefab;  // scene data: placed for draw 2 (normal mode)
    Handle<Transform> sidePrefab;    // scene data: the two offset copies
    bool sideMode = false;           // scene data

    static constexpr float kChoiceSide = 20.0f;  // units to the side of the choice prop
    static constexpr float kSideWait = 0.1f;     // seconds of game time

    // Start message: returns RoadsidePropsRoutine.
    Routine StartRoadsideProps();

private:
    Routine RoadsidePropsRoutine();
};

}  // namespace sb
