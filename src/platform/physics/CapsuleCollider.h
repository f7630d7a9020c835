#pragma once
// A capsule collider along local x, y or z (direction 0, 1, 2). `height` is the full length
// including both caps (at least twice the radius); the radius scales with the largest absolute
// scale of the two other axes, the height with the scale of its own axis.
#include "platform/physics/Collider.h"

namespace sb {

class CapsuleCollider : public Collider {
public:
    float radius() const { return radius_; }
    void setRadius(float r);
    float height() const { return height_; }
    void setHeight(float h);
    int direction() const { return direction_; }
    void setDirection(int d);

protected:
    std::unique_ptr<btCollisionShape> CreateShape(const Vector3& absScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace sb
