/*
 * A repeating Tick turns the director's power-up flag into visibility by comparing it with shown,
 * the state last applied here. Only a difference between the two leads to a show or hide call, so
 * the renderer and collider are switched on changes and not on every tick. Start looks up the
 * director before it sets the ticks going.
 */
#include "world/DirectorFlagVisibility.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "shared/Identifiers.h"
#include "world/RunDirector.h"

namespace sb {

void DirectorFlagVisibility::SetShown(bool on) {
    // Either component may be absent; the other is still switched.
    if (auto* renderer = GetComponent<Renderer>()) renderer->setEnabled(on);
    if (auto* collider = GetComponent<Collider>()) collider->setEnabled(on);
}

void DirectorFlagVisibility::HideFlagObject() {
    SetShown(false);
}

void DirectorFlagVisibility::ShowFlagObject() {
    SetShown(true);
}

void DirectorFlagVisibility::Tick() {
    const RunDirector* d = director.get();
    if (!d) return;
    if (d->powerUpActive && !shown) {
        shown = true;
        ShowFlagObject();
    } else if (!d->powerUpActive && shown) {
        shown = false;
        HideFlagObject();
    }
}

void DirectorFlagVisibility::InitFlagVisibility() {
    if (GameObject* object = scene().Find(ids::DirectorObject)) {
        director = object->GetComponent<RunDirector>();
    }
    // The call goes by name, so this identifier has to match the one registered for Tick below.
    InvokeRepeating(ids::Tick, 0.0f, kTickInterval);
}

SB_REGISTER_COMPONENT(DirectorFlagVisibility) {
    t.Field("director", &DirectorFlagVisibility::director);
    t.Field("shown", &DirectorFlagVisibility::shown);
    t.Start(&DirectorFlagVisibility::InitFlagVisibility);
    t.Method(std::string(ids::Tick), &DirectorFlagVisibility::Tick);
}

}  // namespace sb
