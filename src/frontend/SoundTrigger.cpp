/*
 * Plays a sound cue after a delay, or holds it back until cueReady is set. The routine either
 * plays the cue or leaves cuePending for the per-frame update to pick up, and both paths end in
 * PlayTriggerNow.
 */
#include "frontend/SoundTrigger.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"
#include "world/SoundBoard.h"

namespace sb {

Routine SoundTrigger::StartDelayedCue() {
    return DelayedCueRoutine();
}

Routine SoundTrigger::DelayedCueRoutine() {
    // Hosted by the caller, so this trigger may be gone when the waits end.
    Handle<SoundTrigger> self(this);
    co_await WaitForSeconds(kFirstWait);
    co_await WaitForSeconds(kSecondWait);
    // Tested after both waits, 0.35 s in total, and before the first use of a member.
    if (!self) co_return;
    if (cueReady) {
        PlayTriggerNow();
    } else {
        // A flag, not a count: several requests made before cueReady is set end in one cue.
        cuePending = true;
    }
}

void SoundTrigger::SoundTriggerUpdate() {
    if (cuePending && cueReady) PlayTriggerNow();
}

void SoundTrigger::PlayTriggerNow() {
    // Cleared before the lookup, so a missing board costs one warning and not one per frame.
    cuePending = false;
    GameObject* camera = scene().Find(ids::MainCameraObject);
    SoundBoard* board = camera ? camera->GetComponent<SoundBoard>() : nullptr;
    if (!board) {
        log().Warning("{}: no SoundBoard on {}; the trigger cue is silent", gameObject().name,
                      ids::MainCameraObject);
        return;
    }
    board->PlayTriggerCue();
}

SB_REGISTER_COMPONENT(SoundTrigger) {
    using B = SoundTrigger;
    t.Field("cuePending", &B::cuePending);
    t.Field("cueReady", &B::cueReady);
    t.Update(&B::SoundTriggerUpdate);
    t.Method("StartDelayedCue", &B::StartDelayedCue);
    t.Method("PlayTriggerNow", &B::PlayTriggerNow);
}

}  // namespace sb
