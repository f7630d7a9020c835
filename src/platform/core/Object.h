#pragma once
// Base of everything a handle can point to (scene objects and components). Each object carries a
// life record; handles share it, so a handle reads as absent once its object has been removed,
// and a handle dereferenced after that can still name what it pointed to.
#include <cstdint>
#include <memory>
#include <string>

namespace sb {

// Owned jointly by an object and the handles to it; outlives the object while handles remain.
struct ObjectLife {
    bool alive = true;
    std::string path;  // the object's path, written by the scene when it removes the object
};

class Object {
public:
    Object() = default;
    // A copy is a new object: it never shares the original's life record.
    Object(const Object&) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() {
        if (life_) life_->alive = false;
    }

    // Made at the first call (the first handle, or the removal that names the object): most
    // objects never get a handle, and the record is an allocation of its own.
    const std::shared_ptr<ObjectLife>& life() const {
        if (!life_) life_ = std::make_shared<ObjectLife>();
        return life_;
    }

private:
    mutable std::shared_ptr<ObjectLife> life_;
};

}  // namespace sb
