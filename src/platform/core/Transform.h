#pragma once
// Position, rotation and scale of a scene object in its parent's space, and the hierarchy.
// Left-handed, y up; +z is forward of an object, +x its right. Euler angles are degrees applied
// z, x, y; angles set as whole numbers read back exactly (the set triple is kept while it is
// valid, and decomposed angles within 0.001 of a whole number snap to it).
#include <cstdint>
#include <string_view>
#include <vector>

#include <glm/mat4x4.hpp>

#include "platform/core/Component.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace sb {

enum class Space { Self, World };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;
    Transform(const Transform& o)
        : Component(o),
          localPosition_(o.localPosition_),
          localRotation_(o.localRotation_),
          localScale_(o.localScale_),
          localEuler_(o.localEuler_),
          eulerValid_(o.eulerValid_) {}

    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(const Vector3& p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(const Quaternion& q);
    Vector3 localEulerAngles() const;
    void setLocalEulerAngles(const Vector3& e);
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(const Vector3& s);

    Vector3 position() const;
    void setPosition(const Vector3& p);
    Quaternion rotation() const;
    void setRotation(const Quaternion& q);
    Vector3 eulerAngles() const;
    void setEulerAngles(const Vector3& e);
    // World scale ignoring shear.
    Vector3 lossyScale() const;

    Vector3 forward() const { return rotation() * Vector3::forward(); }
    Vector3 right() const { return rotation() * Vector3::right(); }
    Vector3 up() const { return rotation() * Vector3::up(); }

    // Moves along the object's own axes (rotation only, not scale) or world axes.
    void Translate(const Vector3& v, Space space = Space::Self);
    void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
    void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
    // Turns +z toward `target`, keeping +y as close to `worldUp` as possible.
    void LookAt(const Vector3& target, const Vector3& worldUp = Vector3::up());
    void LookAt(const Transform& target, const Vector3& worldUp = Vector3::up()) {
        LookAt(target.position(), worldUp);
    }

    // Local to world including scale; directions ignore scale; vectors include it.
    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const;
    Vector3 TransformVector(const Vector3& v) const;
    glm::mat4 localToWorldMatrix() const;
    glm::mat4 worldToLocalMatrix() const;

    Transform* parent() const { return parent_; }
    // Keeps the world pose unless `worldPositionStays` is false.
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    Transform& root();
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform& other) const;
    // A descendant by name path "Child" or "Child/Grandchild" (direct children per segment),
    // exact and case-sensitive; null when absent. Inactive children are found too.
    Transform* Find(std::string_view path) const;
    // The first descendant (depth first) with this name, at any depth.
    Transform* FindDeep(std::string_view name) const;

    // Bumped by every change of this transform's local pose or parent; observers (physics,
    // rendering) compare with their last seen value. A change also files the transform, once,
    // in its scene's list of changed transforms (Scene::TakeChangedTransforms): what moved in a
    // step is this transform and its subtree.
    uint32_t localVersion() const { return localVersion_; }

    // Hierarchy building outside a scene (content loading, copies): links without keeping the
    // world pose and without scene bookkeeping.
    void AttachToParentUnowned(Transform* parent);
    bool eulerValidForCopy() const { return eulerValid_; }

private:
    friend class Scene;
    void Touch() {
        ++localVersion_;
        if (changedSlot_ < 0) FileChange();
    }
    void FileChange();

    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_{1, 1, 1};
    Vector3 localEuler_;
    bool eulerValid_ = true;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    uint32_t localVersion_ = 0;
    int32_t changedSlot_ = -1;  // index in the scene's changed list, -1 while not in it
};

}  // namespace sb
