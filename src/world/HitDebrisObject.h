#pragma once
// A road object that the vehicle drives through without crashing: its touch makes the vehicle
// blink and, after a delay that shrinks with the vehicle's speed, throws one to three groups of
// debris (more with a higher hit level). Each group is a debris piece and a burst at one of the
// object's debris points. The object itself stays. The tile spawners give it its level (the saved
// hit-object upgrade level, or 5 for scripted content) before its start.
//
// Clock: game time. Contacts: trigger enter only, each one starts its own blink and debris
// routine. Traces `hit-debris` (level, groups) when the debris is thrown.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class Collider;

class HitDebrisObject : public Behaviour {
public:
    Handle<Transform> debrisPrefab;     // scene data: the piece of each group
    Handle<Transform> lastDebris;       // the piece created last
    Handle<Transform> debrisPointA;     // scene data: the first group's place
    Handle<Transform> debrisPointB;     // scene data: hit level 2 and higher
    Handle<Transform> debrisPointC;     // scene data: hit level 4 and higher
    Handle<Transform> playerTransform;  // PlayerObject, found at start
    Handle<GameObject> burstPrefab;     // scene data: created with each piece, at its place
    int hitLevel = 0;                   // set before the start
    float debrisDelay = 0.0f;           // seconds from the contact to the debris
    float debrisScale = 0.0f;           // scale factor of the pieces

    // The delay at a speed: 1.64 s at speed 20 or less, falling linearly to 0.3 s at 50.3.
    static float DelayAt(float speed);
    // The pieces' scale factor at a speed and hit level.
    static float ScaleAt(float speed, int level);
    // Groups thrown at a hit level: A always, B from level 2, C from level 4.
    static int GroupsAt(int level) { return 1 + (level > 1 ? 1 : 0) + (level > 3 ? 1 : 0); }

    // Trigger enter: returns HitDebrisRoutine.
    Routine HitDebrisContact(Collider& other);
    // Start message: the player lookup, the delay and the scale from the speed now.
    void InitHitDebris();

private:
    Routine HitDebrisRoutine(Collider& other);
    void ThrowGroup(Transform* point, float extraYaw);

    bool warned_ = false;
};

}  // namespace sb
