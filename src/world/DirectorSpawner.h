#pragma once
// A prop spawner that asks the run director for permission: one second after its start it checks
// `RunDirector::propSpawnDue` once; when the flag is raised it clears it and places `propPrefab`
// at one of its three main points (a draw of 0..3, 0 places nothing), and one time in five also at
// one of its two extra points (a draw of 0..2). It never checks again and stays as an inert
// component. The permission is spent even when a draw places nothing; of several spawners that
// check the same raised flag, only the first to run places anything.
//
// Clock: game time. Without DirectorObject (or its RunDirector) it places nothing.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class DirectorSpawner : public Behaviour {
public:
    Handle<GameObject> directorObject;  // DirectorObject, found by the routine
    Handle<GameObject> propPrefab;      // scene data: the object placed
    Handle<Transform> mainPoint1;       // scene data: points of the first placement
    Handle<Transform> mainPoint2;
    Handle<Transform> mainPoint3;
    Handle<Transform> extraPoint1;  // scene data: points of the second placement
    Handle<Transform> extraPoint2;

    static constexpr float kCheckDelay = 1.0f;  // seconds of game time

    // Start message: returns DirectorPropRoutine.
    Routine StartDirectorProp();

private:
    Routine DirectorPropRoutine();
    // Places the prop at the point, when both are set.
    void PlaceAt(const Handle<Transform>& point);
};

}  // namespace sb
