#pragma once
// A box collider: `size` is the full edge length per local axis, before the transform's scale.
#include "platform/physics/Collider.h"

namespace sb {

class BoxCollider : public Collider {
public:
    Vector3 size() const { return size_; }
    void setSize(const Vector3& s);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& absScale) const override;

private:
    Vector3 size_{1, 1, 1};
};

}  // namespace sb
