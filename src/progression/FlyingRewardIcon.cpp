/*
 * Flies a spinning icon from where it starts to the multiplier target, then hides it, raises the
 * shown multiplier and plays a sound. Start records the end points, start time and spin that
 * Update needs each frame. The `flying` flag makes the arrival happen once.
 */
#include "progression/FlyingRewardIcon.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Renderer.h"
#include "progression/MissionsList.h"
#include "progression/RewardBanner.h"
#include "shared/Identifiers.h"
#include "world/SoundBoard.h"

namespace sb {

void FlyingRewardIcon::InitFlyingIcon() {
    flying = true;
    // A `missionsList` set beforehand survives only when the object is not found; a found object
    // without the component sets it to null.
    if (GameObject* list = scene().Find(ids::MissionsListObject))
        missionsList = list->GetComponent<MissionsList>();
    startPosition = transform().position();
    GameObject* target = scene().Find(ids::MultiplierTargetObject);
    // Without a target both ends coincide, so the icon spins in place and still arrives on time.
    targetPosition = target ? target->transform().position() : startPosition;
    startTime = time().time();
    spinSpeed = random().Range(-300, 300);
}

void FlyingRewardIcon::FlyingIconUpdate() {
    transform().Rotate(Vector3(0.0f, 0.0f, static_cast<float>(spinSpeed) * time().deltaTime()),
                       Space::Self);
    const float t = time().time() - startTime;
    // The curve turns elapsed time into the fraction of the way, so its shape sets the pace.
    transform().setPosition(Vector3::Lerp(startPosition, targetPosition, flightCurve.Evaluate(t)));
    // Arrival comes kArrivalLead before the curve's duration is up.
    if (flying && t + kArrivalLead > RewardBanner::Duration(flightCurve)) {
        flying = false;
        // Only the renderer goes off; the object stays and keeps being moved by later updates.
        if (Renderer* renderer = gameObject().GetComponent<Renderer>()) renderer->setEnabled(false);
        if (missionsList) missionsList->IncreaseShownMultiplier();
        // The sound is optional: a missing camera object or SoundBoard just leaves the arrival
        // silent.
        GameObject* camera = scene().Find(ids::MainCameraObject);
        if (SoundBoard* board = camera ? camera->GetComponent<SoundBoard>() : nullptr)
            board->PlayRewardIconArrive();
    }
}

SB_REGISTER_COMPONENT(FlyingRewardIcon) {
    using F = FlyingRewardIcon;
    t.Field("flightCurve", &F::flightCurve);
    t.Field("missionsList", &F::missionsList);
    t.Field("targetPosition", &F::targetPosition);
    t.Field("startTime", &F::startTime);
    t.Field("startPosition", &F::startPosition);
    t.Field("flying", &F::flying);
    t.Field("spinSpeed", &F::spinSpeed);
    t.Start(&F::InitFlyingIcon);
    t.Update(&F::FlyingIconUpdate);
}

}  // namespace sb
