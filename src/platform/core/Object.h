#pragma once
// Base of everything a handle can point to (scene objects and components). Each object carries a
// life token; handles watch it, so a handle reads as absent once its object has been removed.
#include <cstdint>
#include <memory>

namespace sb {

class Object {
public:
    Object() : alive_(std::make_shared<char>(0)) {}
    // A copy is a new object: it never shares the original's life token.
    Object(const Object&) : alive_(std::make_shared<char>(0)) {}
    Object& operator=(const Object&) { return *this; }
    virtual ~Object() = default;

    const std::shared_ptr<char>& lifeToken() const { return alive_; }

private:
    std::shared_ptr<char> alive_;
};

}  // namespace sb
