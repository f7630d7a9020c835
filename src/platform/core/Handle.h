#pragma once
// A weak reference to a scene object or component. Reads as absent (null) once the object has
// been removed (removal takes effect at the end of the frame). Never keep a raw pointer longer
// than one call; keep a Handle.
//
// `*` and `->` require a live object: on an empty or removed handle they write a fatal line
// naming the type and the removed object's path to stderr and abort, in every build. Test with
// `get()` or `if (handle)` where the object may be gone.
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/core/Object.h"

namespace sb {

namespace detail {
[[noreturn]] void DereferencedDeadHandle(const std::type_info& type, const ObjectLife* life);
}  // namespace detail

template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* p) { reset(p); }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& o) {
        reset(o.get());
    }

    void reset(T* p = nullptr) {
        ptr_ = p;
        life_ = p ? static_cast<const Object*>(p)->life() : nullptr;
    }
    T* get() const { return (ptr_ && life_->alive) ? ptr_ : nullptr; }
    T* operator->() const { return Checked(); }
    T& operator*() const { return *Checked(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* Checked() const {
        if (T* p = get()) return p;
        detail::DereferencedDeadHandle(typeid(T), life_.get());
    }

    T* ptr_ = nullptr;
    std::shared_ptr<ObjectLife> life_;
};

}  // namespace sb
