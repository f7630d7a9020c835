/*
 * Turns the stored size and the world scale into a Bullet box, and has the base class rebuild the
 * shape whenever the size is set.
 */
#include "platform/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>

#include <btBulletCollisionCommon.h>

#include "platform/core/TypeRegistry.h"

namespace sb {

void BoxCollider::setSize(const Vector3& s) {
    size_ = s;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::CreateShape(const Vector3& absScale) const {
    // Bullet takes half extents, and fabs makes a negative size give the same box as its positive
    // twin.
    btVector3 half(BoundedExtent(0.5f * std::fabs(size_.x) * absScale.x),
                   BoundedExtent(0.5f * std::fabs(size_.y) * absScale.y),
                   BoundedExtent(0.5f * std::fabs(size_.z) * absScale.z));
    auto box = std::make_unique<btBoxShape>(half);
    // The margin lies inside the box; keep it below the thinnest half extent (thin triggers).
    float thinnest = std::min({half.x(), half.y(), half.z()});
    // Half extents of 0.5 give min(0.04, 0.1) = 0.04; a thinnest one of 0.05 gives 0.01.
    box->setMargin(std::min(0.04f, 0.2f * thinnest));
    return box;
}

SB_REGISTER_COMPONENT(BoxCollider) {
    t.Base<Collider>();
    t.Property("size", &BoxCollider::size, &BoxCollider::setSize);
}

}  // namespace sb
