/*
 * Looks up the player object once at start and, on each trigger contact, starts the crash routine
 * on its PlayerRunController. Without the object or its controller a contact does nothing;
 * repeated contacts are dropped by the routine itself.
 */
#include "run/CrashTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "run/PlayerRunController.h"
#include "shared/Identifiers.h"

namespace sb {

void CrashTrigger::InitCrashTrigger() {
    player = scene().Find(ids::PlayerObject);
}

void CrashTrigger::HandleContact(Collider& /*other*/) {
    GameObject* object = player.get();
    auto* run = object ? object->GetComponent<PlayerRunController>() : nullptr;
    if (!run) return;
    run->StartCoroutine(run->StartCrashRoutine());
}

SB_REGISTER_COMPONENT(CrashTrigger) {
    t.Field("player", &CrashTrigger::player);
    t.Start(&CrashTrigger::InitCrashTrigger);
    t.TriggerEnter(&CrashTrigger::HandleContact);
}

}  // namespace sb
