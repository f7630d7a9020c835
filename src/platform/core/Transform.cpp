/*
 * Stores each pose relative to the parent and works out world values by walking up the parent
 * chain at every call, so no world pose can go stale. World setters convert their argument to
 * local space and pass it to the local setters, which end in Touch: that raises the version and
 * files the transform with its scene if it is not filed yet. SetParent moves a transform between a
 * parent's child list and the scene's roots, while Find and FindDeep search downwards by name.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"

namespace sb {

namespace {
// fmod keeps the sign of its input, so -90 becomes 270. A tiny negative such as -1e-9 plus 360
// rounds to exactly 360 in float, and the second test brings that to 0, keeping the result below
// 360.
float Normalise360(float a) {
    float r = std::fmod(a, 360.0f);
    if (r < 0) r += 360.0f;
    if (r >= 360.0f) r -= 360.0f;
    return r;
}
Vector3 Normalise360(const Vector3& e) {
    return {Normalise360(e.x), Normalise360(e.y), Normalise360(e.z)};
}
// An axis with a divisor of (almost) zero gives 0 rather than infinity or NaN, so a flattened
// scale cannot spread bad numbers into positions and scales.
Vector3 SafeDivide(const Vector3& a, const Vector3& b) {
    auto d = [](float x, float y) { return std::fabs(y) > 1e-12f ? x / y : 0.0f; };
    return {d(a.x, b.x), d(a.y, b.y), d(a.z, b.z)};
}
}  // namespace

Transform::~Transform() {
    // A slot of 0 or more means the scene's changed list still refers to this transform, so it
    // must leave the list before its memory goes.
    if (changedSlot_ >= 0) gameObject().scene()->ForgetChanged(*this);
}

void Transform::FileChange() {
    // A transform outside a scene (a prefab template, an object being loaded) is filed by no
    // one: its colliders enter the world later and read their pose then.
    if (Scene* scene = gameObject().scene()) scene->FileChanged(*this);
}

void Transform::setLocalPosition(const Vector3& p) {
    localPosition_ = p;
    Touch();
}

void Transform::setLocalRotation(const Quaternion& q) {
    localRotation_ = q.normalized();
    // The kept angles no longer describe this rotation, so from here on reads decompose the
    // quaternion.
    eulerValid_ = false;
    Touch();
}

Vector3 Transform::localEulerAngles() const {
    return eulerValid_ ? localEuler_ : localRotation_.eulerAngles();
}

void Transform::setLocalEulerAngles(const Vector3& e) {
    // The kept triple is wrapped to 0..360: setting -90 reads back as 270. The quaternion is built
    // from the angles as given, which describe the same rotation.
    localEuler_ = Normalise360(e);
    localRotation_ = Quaternion::Euler(e);
    eulerValid_ = true;
    Touch();
}

void Transform::setLocalScale(const Vector3& s) {
    localScale_ = s;
    Touch();
}

Vector3 Transform::position() const {
    return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_;
}

void Transform::setPosition(const Vector3& p) {
    // The parent's inverse brings the point into the space localPosition_ is stored in; without a
    // parent the two spaces are the same.
    setLocalPosition(parent_ ? parent_->InverseTransformPoint(p) : p);
}

Quaternion Transform::rotation() const {
    return parent_ ? parent_->rotation() * localRotation_ : localRotation_;
}

void Transform::setRotation(const Quaternion& q) {
    // World rotation is parent * local, so local is inverse(parent) * world.
    setLocalRotation(parent_ ? Quaternion::Inverse(parent_->rotation()) * q : q);
}

Vector3 Transform::eulerAngles() const {
    // For a root, world and local angles are the same, and this path can return the kept triple
    // instead of a decomposition.
    if (!parent_) return localEulerAngles();
    return rotation().eulerAngles();
}

void Transform::setEulerAngles(const Vector3& e) {
    if (!parent_) {
        setLocalEulerAngles(e);
        return;
    }
    setRotation(Quaternion::Euler(e));
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (const Transform* p = parent_; p; p = p->parent_)
        s = Vector3::Scale(s, p->localScale_);
    return s;
}

void Transform::Translate(const Vector3& v, Space space) {
    if (space == Space::World) {
        setPosition(position() + v);
    } else {
        setPosition(position() + rotation() * v);
    }
}

void Transform::Rotate(const Vector3& e, Space space) {
    Quaternion q = Quaternion::Euler(e);
    if (space == Space::Self) {
        // Multiplying on the right turns about the object's own axes; the world branch multiplies
        // on the left, which turns about the world axes.
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
    Quaternion q = Quaternion::AngleAxis(degrees, axis);
    if (space == Space::Self) {
        setLocalRotation(localRotation_ * q);
    } else {
        setRotation(q * rotation());
    }
}

void Transform::LookAt(const Vector3& target, const Vector3& worldUp) {
    Vector3 d = target - position();
    // A target within about 1e-6 units gives no usable direction, so the rotation stays as it is.
    if (d.sqrMagnitude() < 1e-12f) return;
    setRotation(Quaternion::LookRotation(d, worldUp));
}

glm::mat4 Transform::localToWorldMatrix() const {
    // Read from right to left: scale, then rotate, then move, the same order as TransformPoint.
    // The parent's matrix goes on the left because it applies last.
    glm::mat4 m = glm::translate(glm::mat4(1.0f), localPosition_.glm()) *
                  glm::mat4_cast(localRotation_.glm()) *
                  glm::scale(glm::mat4(1.0f), localScale_.glm());
    return parent_ ? parent_->localToWorldMatrix() * m : m;
}

glm::mat4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::TransformPoint(const Vector3& p) const {
    Vector3 r = localRotation_ * Vector3::Scale(p, localScale_) + localPosition_;
    return parent_ ? parent_->TransformPoint(r) : r;
}

// Undoes TransformPoint in reverse: the outermost ancestor first, then this transform's position,
// rotation and scale. Along an axis of zero scale the original coordinate is lost and comes back
// as 0.
Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
    Vector3 local = parent_ ? parent_->InverseTransformPoint(p) : p;
    return SafeDivide(Quaternion::Inverse(localRotation_) * (local - localPosition_), localScale_);
}

Vector3 Transform::InverseTransformDirection(const Vector3& d) const {
    return Quaternion::Inverse(rotation()) * d;
}

Vector3 Transform::TransformVector(const Vector3& v) const {
    Vector3 r = localRotation_ * Vector3::Scale(v, localScale_);
    return parent_ ? parent_->TransformVector(r) : r;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parent_) return;
    // Scene objects and prefab templates have different owners (the scene, the content): one
    // hierarchy never mixes them, or one owner would free the other's objects.
    if (newParent && newParent->gameObject().scene() != gameObject().scene()) {
        gameObject().engine().log().Error("{} cannot become a child of {}: different owners",
                                          gameObject().path(), newParent->gameObject().path());
        return;
    }
    // Refuse cycles: a transform cannot become a child of its own descendant.
    for (Transform* p = newParent; p; p = p->parent_) {
        if (p == this) return;
    }
    // The world pose has to be read before parent_ changes, since all three getters walk the
    // current parent chain.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    bool keepEuler = eulerValid_ && !parent_ && !newParent;

    Scene* scene = gameObject().scene();
    if (parent_) {
        // A scene transform is listed either among its parent's children or among the scene's
        // roots, so it leaves one list before it joins the other.
        std::erase(parent_->children_, this);
    } else if (scene) {
        scene->RemoveRoot(gameObject());
    }
    parent_ = newParent;
    if (parent_) {
        // The newcomer becomes the last sibling.
        parent_->children_.push_back(this);
    } else if (scene) {
        scene->AddRoot(gameObject());
    }

    if (worldPositionStays) {
        // These setters convert against the new parent, so they must run after parent_ is
        // switched.
        setPosition(wp);
        setRotation(wr);
        if (keepEuler) eulerValid_ = true;
        Vector3 ps = parent_ ? parent_->lossyScale() : Vector3::one();
        // World scale 6 under a parent of world scale 2 gives local scale 3. The field is written
        // directly; the Touch below reports it.
        localScale_ = SafeDivide(ws, ps);
    }
    // Needed even when the local values stay the same: under another parent they mean a different
    // world pose.
    Touch();
    if (scene) scene->OnHierarchyChanged(gameObject());
}

// Checks neither for cycles nor for owners, so the caller must not pass this transform or one of
// its descendants.
void Transform::AttachToParentUnowned(Transform* p) {
    if (parent_) std::erase(parent_->children_, this);
    parent_ = p;
    if (p) p->children_.push_back(this);
    Touch();
}

Transform& Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return *t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    // A root reports 0 whatever its place among the scene's roots.
    if (!parent_) return 0;
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent_) {
        if (t == &other) return true;
    }
    return false;
}

// An empty path returns this transform. Each segment takes the first child of that name and never
// goes back: with two children "A", the path "A/B" looks only inside the first.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : t->children_) {
            if (c->gameObject().name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

// Each child is tested before its own subtree, and that subtree before the next sibling. The
// starting transform itself is not tested.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* c : children_) {
        if (c->gameObject().name == name) return c;
        if (Transform* d = c->FindDeep(name)) return d;
    }
    return nullptr;
}

}  // namespace sb
