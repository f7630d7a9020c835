#pragma once
// The road sweeper: a trigger volume (with a kinematic body) that trails the player and removes
// the road content it touches, so pieces left behind go at once. A collider tagged ZoneClearTag
// (a junction piece's marker) also clears RunDirector::zoneActive, which lets turns, junctions
// and turn runs through again.
//
// Only road content is removed: the other collider's object must be on the road layer, and its
// parent goes with it only when that is road content too. The player rig, cameras, director and
// HUD are never touched, whatever the physics layer matrix lets through.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace sb {

class Collider;

class DirectorFlagTrigger : public Behaviour {
public:
    Handle<GameObject> directorObject;  // DirectorObject, found at start

    // Trigger enter: clears the zone for ZoneClearTag, removes the road object and its parent.
    void FlagTriggerContact(Collider& other);
    // Start message: finds DirectorObject and the road layer.
    void InitFlagTrigger();

private:
    bool IsRoadContent(const GameObject& object) const;

    int roadLayer_ = -1;  // from the content settings at start; -1 removes nothing
};

}  // namespace sb
