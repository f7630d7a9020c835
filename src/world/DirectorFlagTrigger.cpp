/*
 * Start caches the director object and the road layer, and each trigger contact is filtered by
 * that layer before anything changes. An accepted contact may clear the director's zone flag, and
 * then the object is destroyed together with a parent on the same layer.
 */
#include "world/DirectorFlagTrigger.h"

#include "platform/content/Content.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "shared/Identifiers.h"
#include "world/RunDirector.h"

namespace sb {

void DirectorFlagTrigger::InitFlagTrigger() {
    directorObject = scene().Find(ids::DirectorObject);
    roadLayer_ = content().settings().LayerIndex(ids::RoadLayer);
}

bool DirectorFlagTrigger::IsRoadContent(const GameObject& object) const {
    return roadLayer_ >= 0 && object.layer == roadLayer_;
}

void DirectorFlagTrigger::FlagTriggerContact(Collider& other) {
    GameObject& hit = other.gameObject();
    // Comes before the tag test, so a ZoneClearTag collider off the road layer leaves the zone as
    // it is.
    if (!IsRoadContent(hit)) return;
    if (other.CompareTag(ids::ZoneClearTag)) {
        // A missing director skips only the flag; the removal below still happens.
        if (GameObject* d = directorObject.get()) {
            if (auto* director = d->GetComponent<RunDirector>()) director->zoneActive = false;
        }
    }
    if (Transform* parent = hit.transform().parent()) {
        // Only one level up is examined, so a grandparent is left alone.
        if (IsRoadContent(parent->gameObject())) scene().Destroy(&parent->gameObject());
    }
    scene().Destroy(&hit);
}

SB_REGISTER_COMPONENT(DirectorFlagTrigger) {
    t.Field("directorObject", &DirectorFlagTrigger::directorObject);
    t.Start(&DirectorFlagTrigger::InitFlagTrigger);
    t.TriggerEnter(&DirectorFlagTrigger::FlagTriggerContact);
}

}  // namespace sb
