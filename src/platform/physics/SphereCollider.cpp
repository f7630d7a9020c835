/*
 * Builds a Bullet sphere from the radius and the world scale; a new radius is stored before
 * ShapeChanged is called.
 */
#include "platform/physics/SphereCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/TypeRegistry.h"

namespace sb {

void SphereCollider::setRadius(float r) {
    radius_ = r;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::CreateShape(const Vector3& absScale) const {
    // Radius 0.5 under scale (1, 3, 2) gives 1.5, passed through BoundedExtent.
    float scale = std::max({absScale.x, absScale.y, absScale.z});
    return std::make_unique<btSphereShape>(BoundedExtent(std::fabs(radius_) * scale));
}

SB_REGISTER_COMPONENT(SphereCollider) {
    t.Base<Collider>();
    t.Property("radius", &SphereCollider::radius, &SphereCollider::setRadius);
}

}  // namespace sb
