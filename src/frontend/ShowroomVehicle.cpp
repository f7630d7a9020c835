/*
 * Spawns a model under this object at start, then moves the object and animates the model from one
 * shared motion factor. The load step resolves the SceneMotion, picks a prefab, makes the copy and
 * starts its clips; the anchor step then looks up an object by name in the scene, so it needs the
 * finished copy. From there the per-frame update reads the factor through Motion() for both clip
 * speed and travel, which rise together up to factor 1; above that, travel alone grows.
 */
#include "frontend/ShowroomVehicle.h"

#include "frontend/SceneMotion.h"
#include "platform/animation/Animation.h"
#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/HandleCodec.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "progression/AnchorAttachment.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"
#include "shared/VehicleTable.h"

namespace sb {

// Without a SceneMotion the factor is 0: the clips are held at speed 0 and the object does not
// travel.
float ShowroomVehicle::Motion() const {
    const SceneMotion* motion = sceneMotion.get();
    return motion ? motion->motionFactor : 0.0f;
}

void ShowroomVehicle::SetClipSpeeds() {
    Transform* m = model.get();
    Animation* animation = m ? m->gameObject().GetComponent<Animation>() : nullptr;
    if (!animation) return;
    // The cap applies above 1 only: a factor of 0.5 gives 0.65, while 1 and 2 both give 1.3.
    const float speed = kClipSpeed * Mathf::Min(1.0f, Motion());
    if (useSelectedVehicle) {
        // Each state is looked up and tested by itself, so a model that has just one of the two
        // clips still gets that one's speed set.
        if (AnimationState* s = animation->State(ids::PreviewCrossFadeClip)) s->setSpeed(speed);
        if (AnimationState* s = animation->State(ids::PreviewBlendClip)) s->setSpeed(speed);
    } else if (AnimationState* s = animation->State(ids::RiderClip)) {
        s->setSpeed(speed);
    }
}

void ShowroomVehicle::LoadShowroomVehicle() {
    if (Transform* source = motionSource.get()) {
        sceneMotion = source->gameObject().GetComponent<SceneMotion>();
    }
    if (!sceneMotion) {
        log().Warning("{}: no SceneMotion on motionSource; the model stands still",
                      gameObject().name);
    }

    const GameObject* prefab = nullptr;
    if (useSelectedVehicle) {
        // The stored value as it is: an index outside 0..15 shows nothing rather than another
        // vehicle than the one the player chose.
        const int index = PrefAccess(prefs()).GetInt(keys::SelectedVehicleIndex);
        prefab = VehicleTable::Model(content(), index);
        if (!prefab) {
            log().Warning("{}: no vehicle model for SelectedVehicleIndex {}", gameObject().name,
                          index);
        }
    } else if (fixedModelPrefab) {
        prefab = &fixedModelPrefab->gameObject();
    } else {
        log().Warning("{}: no fixedModelPrefab", gameObject().name);
    }
    // No copy is made, yet ShowroomDriveUpdate still runs and moves the empty object.
    if (!prefab) return;

    Transform& own = transform();
    Transform& t = scene().Instantiate(*prefab, own.position(), own.rotation()).transform();
    spawnedModel = &t;
    // Parenting comes before the local setters, so that position, scale and yaw are measured
    // against this object.
    t.SetParent(&own);
    t.setLocalPosition(Vector3::zero());
    t.setLocalScale(Vector3(kModelScale, kModelScale, kModelScale));
    t.setLocalEulerAngles(Vector3(0.0f, kModelYaw, 0.0f));
    // SetClipSpeeds finds the Animation through model, so this must be set before the calls below.
    model = spawnedModel;

    Animation* animation = t.gameObject().GetComponent<Animation>();
    if (!animation) return;
    if (useSelectedVehicle) {
        animation->CrossFade(ids::PreviewCrossFadeClip, kCrossFade);
        animation->Blend(ids::PreviewBlendClip, kBlendWeight, kBlendFade);
        // Applied at once, so the clips do not run at their default speed until the first update.
        SetClipSpeeds();
    } else if (AnimationState* s = animation->State(ids::RiderClip)) {
        SetClipSpeeds();
        // Riders side by side start their loops at independent phases.
        s->setTime(kRiderPhaseMin + random().Range(0.0f, kRiderPhaseSpread));
    }
}

void ShowroomVehicle::AttachShowroomAnchor() {
    const int index = PrefAccess(prefs()).GetInt(keys::SelectedVehicleIndex);
    const std::optional<AnchorAttachment::Pose> pose = AnchorAttachment::PoseFor(index);
    if (!pose) return;
    // The model's own anchor; there is none when no vehicle model was made.
    GameObject* anchor = scene().Find(ids::DecorationAnchorObject);
    if (!anchor) return;
    AnchorAttachment::Attach(*this, anchor->transform(), *pose);
}

void ShowroomVehicle::ShowroomDriveUpdate() {
    SetClipSpeeds();
    // At factor 1 and a frame of 1/60 s this is a step of 0.5 units.
    transform().Translate(Vector3(Motion() * kDriveSpeed * time().deltaTime(), 0.0f, 0.0f));
}

SB_REGISTER_COMPONENT(ShowroomVehicle) {
    using B = ShowroomVehicle;
    t.Field("motionSource", &B::motionSource);
    t.Field("model", &B::model);
    t.Field("fixedModelPrefab", &B::fixedModelPrefab);
    t.Field("sceneMotion", &B::sceneMotion);
    t.Field("spawnedModel", &B::spawnedModel);
    t.Field("useSelectedVehicle", &B::useSelectedVehicle);
    // Loading has to stay ahead of attaching, because the anchor belongs to the model that loading
    // creates.
    t.Start(&B::LoadShowroomVehicle);
    t.Start(&B::AttachShowroomAnchor);
    t.Update(&B::ShowroomDriveUpdate);
}

}  // namespace sb
