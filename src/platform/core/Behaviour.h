#pragma once
// A component that can be switched on and off. Disabled behaviours get no per-frame or fixed-step
// messages; their routines and invoked methods keep running (they end with the scene object).
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"

namespace sb {

class Behaviour : public Component {
public:
    Behaviour() = default;
    Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_) {}

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Starts `routine` with this component as its host: its first part runs before this returns;
    // it ends when this component's object is removed or deactivated.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(RoutineHandle handle);
    void StopAllCoroutines();

    // Calls this component's method registered under `method` after `delay` seconds of game
    // time, and then every `interval` seconds; an interval shorter than a frame catches up
    // within the frame. Unknown names are logged as errors and nothing is scheduled.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float interval);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    bool IsInvoking(std::string_view method) const;
    bool IsInvoking() const;

private:
    bool enabled_ = true;
};

}  // namespace sb
