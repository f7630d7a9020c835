#pragma once
// A sphere collider; the radius scales with the largest absolute axis of the world scale.
#include "platform/physics/Collider.h"

namespace sb {

class SphereCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& absScale) const override;

private:
    float radius_ = 0.5f;
};

}  // namespace sb
