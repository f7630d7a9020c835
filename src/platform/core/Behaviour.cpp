/*
 * Forwards a component's enable switch, routines and delayed calls to the scene and the engine's
 * two schedulers. Each request passes the component itself, so the schedulers can later find or
 * cancel what belongs to it, and no timer state is kept here. The calls reach the engine through
 * the owning object, so the component must already be attached to one.
 */
#include "platform/core/Behaviour.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/InvokeScheduler.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

// The flag changes before the scene is told, so a handler that reads enabled() sees the new value.
// Setting the same value again sends nothing.
void Behaviour::setEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    if (Scene* s = gameObject().scene()) s->OnEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && gameObject().activeInHierarchy();
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    // Only the object's active state counts: a disabled behaviour on an active object may still
    // start routines.
    if (!gameObject().activeInHierarchy()) {
        log().Warning("routine not started: {} is inactive", gameObject().path());
        return {};
    }
    return engine().routines().Start(std::move(routine), *this);
}

void Behaviour::StopCoroutine(RoutineHandle handle) {
    engine().routines().Stop(handle.id);
}
void Behaviour::StopAllCoroutines() {
    engine().routines().StopAll(*this);
}

void Behaviour::Invoke(std::string_view method, float delay) {
    // The interval of -1 marks a single call without repeats.
    engine().invokes().Schedule(*this, method, delay, -1.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float interval) {
    engine().invokes().Schedule(*this, method, delay, interval);
}

void Behaviour::CancelInvoke() {
    // The empty name stands for all methods of this component.
    engine().invokes().Cancel(*this, {});
}
void Behaviour::CancelInvoke(std::string_view method) {
    engine().invokes().Cancel(*this, method);
}
bool Behaviour::IsInvoking(std::string_view method) const {
    return engine().invokes().IsInvoking(*this, method);
}
bool Behaviour::IsInvoking() const {
    return engine().invokes().IsInvoking(*this, {});
}

SB_REGISTER_COMPONENT(Behaviour) {
    // Writes go through setEnabled, so a value set by property name also notifies the scene.
    t.Property("enabled", &Behaviour::enabled, &Behaviour::setEnabled);
}

}  // namespace sb
