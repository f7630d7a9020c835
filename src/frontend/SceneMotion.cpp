/*
 * Eases one shared motion number every frame and plays a single opening swing of two parts. The
 * start routine waits, sounds the cue, then raises the number and sets the start time and flag
 * that let the update begin the swing. Before that the update already eases the number but leaves
 * the parts alone.
 */
#include "frontend/SceneMotion.h"

#include "platform/core/GameObject.h"
#include "platform/core/HandleCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"
#include "world/SoundBoard.h"

namespace sb {
namespace {

// Changes only the local y angle and keeps x and z. LerpAngle turns the shorter way, which suits
// both parts because each travels 105 degrees, less than half a turn.
void SwingTo(Transform* part, float from, float to, float t) {
    if (!part) return;
    Vector3 euler = part->localEulerAngles();
    euler.y = Mathf::LerpAngle(from, to, t);
    part->setLocalEulerAngles(euler);
}

}  // namespace

void SceneMotion::BeginSceneMotion() {
    StartCoroutine(BeginSceneMotionRoutine());
}

Routine SceneMotion::BeginSceneMotionRoutine() {
    Handle<SceneMotion> self(this);
    time().setTimeScale(1.0f);
    co_await WaitForSeconds(kStartDelay);
    if (!self) co_return;
    GameObject* boardObject = scene().Find(ids::SecondSoundBoardObject);
    if (SoundBoard* board = boardObject ? boardObject->GetComponent<SoundBoard>() : nullptr) {
        board->PlaySceneMotionCue();
    } else {
        log().Warning("{}: no SoundBoard on {}; the set opens silently", gameObject().name,
                      ids::SecondSoundBoardObject);
    }
    motionFactor = kBurst;
    swingStartTime = time().time();
    swinging = true;
}

void SceneMotion::SceneMotionUpdate() {
    // Closes a share of the remaining gap: at 60 frames per second about 0.057 of it, so 1.2 falls
    // to about 1.13 in one frame at rest.
    motionFactor =
        Mathf::Lerp(motionFactor, moving ? kBurst : kRest, kEaseRate * time().deltaTime());
    if (!swinging) return;
    // The parts hold their end angles once the swing is through (rewritten every frame).
    const float t = (time().time() - swingStartTime) * kSwingRate;
    // For example, 0.05 s into the swing t is 0.45, putting part A at -47.25 degrees and part B at
    // 225.25.
    SwingTo(swingPartA.get(), kPartAFrom, kPartATo, t);
    SwingTo(swingPartB.get(), kPartBFrom, kPartBTo, t);
}

SB_REGISTER_COMPONENT(SceneMotion) {
    using B = SceneMotion;
    t.Field("swingPartA", &B::swingPartA);
    t.Field("swingPartB", &B::swingPartB);
    t.Field("motionFactor", &B::motionFactor);
    t.Field("swinging", &B::swinging);
    t.Field("swingStartTime", &B::swingStartTime);
    t.Field("moving", &B::moving);
    t.Start(&B::BeginSceneMotion);
    t.Update(&B::SceneMotionUpdate);
}

}  // namespace sb
