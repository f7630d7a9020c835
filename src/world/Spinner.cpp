/*
 * Adds a fixed step to the y Euler angle of its own transform on each update, through a handle
 * that the start message fills; while the handle is empty the update does nothing.
 */
#include "world/Spinner.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

void Spinner::InitSpinner() {
    cachedTransform = &transform();
}

void Spinner::SpinUpdate() {
    Transform* t = cachedTransform.get();
    if (!t) return;
    Vector3 euler = t->localEulerAngles();
    euler.y += kDegreesPerFrame;
    t->setLocalEulerAngles(euler);
}

SB_REGISTER_COMPONENT(Spinner) {
    t.Field("cachedTransform", &Spinner::cachedTransform);
    t.Update(&Spinner::SpinUpdate);
    t.Start(&Spinner::InitSpinner);
}

}  // namespace sb
