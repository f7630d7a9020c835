/*
 * Maps radius, full height and axis onto Bullet's three capsule classes, one per axis; each setter
 * asks the base class for a rebuild.
 */
#include "platform/physics/CapsuleCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/TypeRegistry.h"

namespace sb {

void CapsuleCollider::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

void CapsuleCollider::setHeight(float h) {
    height_ = h;
    ShapeChanged();
}

// Out-of-range values are clamped and not rejected, so 5 is stored as 2 (z).
void CapsuleCollider::setDirection(int d) {
    direction_ = std::clamp(d, 0, 2);
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> CapsuleCollider::CreateShape(const Vector3& absScale) const {
    int axis = std::clamp(direction_, 0, 2);
    float across = 0.0f;
    for (int i = 0; i < 3; ++i) {
        if (i != axis) across = std::max(across, absScale[i]);
    }
    float radius = BoundedExtent(std::fabs(radius_) * across);
    float height = 2.0f * BoundedExtent(0.5f * std::fabs(height_) * absScale[axis]);
    // Bullet's height is the straight part between the caps.
    float straight = std::max(0.0f, height - 2.0f * radius);
    switch (axis) {
        case 0:
            return std::make_unique<btCapsuleShapeX>(radius, straight);
        case 2:
            return std::make_unique<btCapsuleShapeZ>(radius, straight);
        // Only 1 gets here after the clamp, and btCapsuleShape stands along y.
        default:
            return std::make_unique<btCapsuleShape>(radius, straight);
    }
}

SB_REGISTER_COMPONENT(CapsuleCollider) {
    t.Base<Collider>();
    t.Property("radius", &CapsuleCollider::radius, &CapsuleCollider::setRadius);
    t.Property("height", &CapsuleCollider::height, &CapsuleCollider::setHeight);
    t.Property("direction", &CapsuleCollider::direction, &CapsuleCollider::setDirection);
}

}  // namespace sb
