#pragma once
// A contact volume that crashes the vehicle: any collider that touches its trigger starts the
// player's crash routine, with the crash kind the run already holds. The routine runs on the
// PlayerRunController, not on this trigger, so a trigger removed during the crash cannot end the
// crash before its second-chance prompt or end of run.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace sb {

class Collider;
class GameObject;

class CrashTrigger : public Behaviour {
public:
    Handle<GameObject> player;  // set at start: PlayerObject

    // Trigger-enter message; the other collider is not looked at.
    void HandleContact(Collider& other);
    // Start message.
    void InitCrashTrigger();
};

}  // namespace sb
