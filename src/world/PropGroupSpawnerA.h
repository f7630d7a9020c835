#pragma once
// A one-shot roadside prop spawner with three props: at its start it draws one of them (always
// one), shows a copy of its marker as its own child for 0.2 s, places the drawn prop at its own
// spot with a random yaw (pitch and roll 0) and a uniform size from 0.8 to 1.2, and removes its
// own object (the marker goes with it). The prop stands at the scene's root.
//
// Clock: game time. Which objects carry it and the prefabs are scene data.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class PropGroupSpawnerA : public Behaviour {
public:
    Handle<Transform> groupPrefab1;  // scene data: the prop of draw 1
    Handle<Transform> groupPrefab2;  // scene data: the prop of draw 2
    Handle<Transform> groupPrefab3;  // scene data: the prop of draw 3
    Handle<Transform> placedProp;    // the copy placed last: the marker, then the prop
    Handle<Transform> markerPrefab;  // scene data: shown while the spawner waits
    int groupKind = 0;               // the draw, 1..3
    bool randomYaw = true;           // the placed prop gets a random yaw
    bool randomScale = false;        // set when a prop was placed: it gets a random size

    static constexpr float kMarkerWait = 0.2f;  // seconds of game time

    // Start message: returns PropGroupRoutine.
    Routine StartPropGroup();

private:
    Routine PropGroupRoutine();
};

}  // namespace sb
