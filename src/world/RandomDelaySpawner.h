#pragma once
// A one-shot roadside prop spawner carried by a plain straight's extra object. At its start it
// draws 0..13 (0..19 with `longRange`), waits up to 0.1 s, shows a copy of its marker as its own
// child for 0.3 s, then places the drawn prop at its own spot with a whole-degree random yaw
// (pitch and roll 0, the prefab's own size): props 1..13 by their number, `propPrefab14` for
// every draw from 14 up, nothing for 0. Then it removes its own object, the marker with it. The
// prop stands at the scene's root.
//
// The tile spawner that places it sets `longRange` once the run has passed distance 2000, before
// the spawner's own start message, so the draw sees it. Clock: game time. Content binds the
// prefab fields by name; their declaration order is not the draw order.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class RandomDelaySpawner : public Behaviour {
public:
    Handle<Transform> propPrefab1;  // scene data: the prop of draw 1, and so on
    Handle<Transform> propPrefab12;
    Handle<Transform> propPrefab2, propPrefab3, propPrefab4, propPrefab5, propPrefab6, propPrefab7;
    Handle<Transform> propPrefab13;
    Handle<Transform> propPrefab14;  // scene data: the prop of every draw from 14 up (14..19)
    Handle<Transform> propPrefab8, propPrefab9, propPrefab10, propPrefab11;
    Handle<Transform> placedProp;    // the copy placed last: the marker, then the prop
    Handle<Transform> markerPrefab;  // scene data: shown while the spawner waits
    int propKind = 0;                // the draw
    bool randomYaw = false;          // set when a prop was placed; gates its yaw
    bool longRange = false;          // draw from 0..19 instead of 0..13

    static constexpr float kMaxFirstWait = 0.1f;  // seconds of game time
    static constexpr float kMarkerWait = 0.3f;    // seconds of game time

    // Start message: returns DelayedPropRoutine.
    Routine StartDelayedProp();
    // The prefab of a draw (null for 0, for a draw out of range and for an empty field).
    const Transform* PrefabOf(int kind) const;

private:
    Routine DelayedPropRoutine();
};

}  // namespace sb
