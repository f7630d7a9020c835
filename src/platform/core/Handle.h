#pragma once
// A weak reference to a scene object or component. Reads as absent (null) once the object has
// been removed (removal takes effect at the end of the frame). Never keep a raw pointer longer
// than one call; keep a Handle.
#include <memory>
#include <type_traits>

#include "platform/core/Object.h"

namespace sb {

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
        token_ = p ? std::weak_ptr<char>(static_cast<const Object*>(p)->lifeToken())
                   : std::weak_ptr<char>();
    }
    T* get() const { return (ptr_ && !token_.expired()) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Handle& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    bool operator==(std::nullptr_t) const { return get() == nullptr; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<char> token_;
};

}  // namespace sb
