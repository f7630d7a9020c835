#pragma once
// A one-shot roadside prop spawner with ten props: at its start it draws 0..10, shows a copy of
// its marker as its own child for 0.3 s, then places prop 1..10 of the draw at its own spot with
// a random yaw (pitch and roll 0) and a uniform size from 0.8 to 1.2 (draw 0 places nothing), and
// removes its own object (the marker goes with it). The prop stands at the scene's root.
// PropGroupSpawnerC is its twin under another name, because scene data names both.
//
// Clock: game time. Which objects carry it and the prefabs are scene data.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class PropGroupSpawnerB : public Behaviour {
public:
    static constexpr int kPropCount = 10;
    static constexpr float kMarkerWait = 0.3f;  // seconds of game time

    // Scene data: the props of draws 1..10.
    Handle<Transform> groupPrefab1, groupPrefab2, groupPrefab3, groupPrefab4, groupPrefab5;
    Handle<Transform> groupPrefab6, groupPrefab7, groupPrefab8, groupPrefab9, groupPrefab10;
    Handle<Transform> placedProp;    // the copy placed last: the marker, then the prop
    Handle<Transform> markerPrefab;  // scene data: shown while the spawner waits
    int groupKind = 0;               // the draw, 0..10
    bool randomYaw = false;          // set at the routine's start
    bool randomScale = false;        // set when a prop was placed: it gets a random size

    // Start message: returns PropGroupRoutine.
    Routine StartPropGroup();

    // The prefab of a draw (null for 0, for a draw out of range and for an empty field).
    const Transform* PrefabOf(int kind) const;

private:
    Routine PropGroupRoutine();
};

}  // namespace sb
