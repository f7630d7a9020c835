#pragma once
// A scene object: name, tag, layer, active flag, a transform and components. Objects live in a
// scene (owned by it) or are prefab templates held by the content (never awake, never updated).
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace sb {

class Collider;
class Engine;
class Scene;
class TypeInfo;

class GameObject : public Object {
public:
    GameObject(Engine& engine, std::string name);
    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    std::string name;
    std::string tag = "Untagged";
    int layer = 0;

    Engine& engine() const { return *engine_; }
    // The scene the object lives in, or null for prefab templates.
    Scene* scene() const { return scene_; }
    Transform& transform() const { return *transform_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);
    bool CompareTag(std::string_view t) const { return tag == t; }
    // "/Root/Child/Name": the object's path from the top of its hierarchy.
    std::string path() const;
    bool pendingRemoval() const { return pendingRemoval_; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) return t;
        }
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->removed_) out.push_back(t);
        }
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // By registered type name (its base types match too).
    Component* GetComponent(std::string_view typeName) const;

    // Defined in TypeRegistry.h.
    template <class T>
    T* AddComponent();
    // Adds a component of a registered type; awake (and enable) run now if the object is active.
    Component* AddComponent(const TypeInfo& type);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Copies a hierarchy (root first, then depth first) outside any scene: names, tags, layers,
    // active flags, local poses and components; references that point into the copied hierarchy
    // point at the copies. Throws std::logic_error for a component type that cannot be copied.
    static std::vector<std::unique_ptr<GameObject>> CopyHierarchy(const GameObject& root);

    // Calls the method registered under `method` on every component of this object that has
    // one, now, in component order. `argument` is handed to methods that take one.
    void SendMessage(std::string_view method, const std::any& argument = {});

private:
    friend class Scene;
    friend class Content;
    friend class PhysicsWorld;
    Component* Attach(std::unique_ptr<Component> component, const TypeInfo& type);

public:
    // Building objects outside a scene (content loading, copies): no messages are sent.
    Component* AttachCopy(std::unique_ptr<Component> component, const TypeInfo& type) {
        return Attach(std::move(component), type);
    }

private:
    Engine* engine_;
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    bool pendingRemoval_ = false;
    bool keepOnLoad_ = false;
    size_t sceneIndex_ = 0;
    // The physics world's colliders on this object (linked through Collider): what it re-syncs
    // when this object's transform or an ancestor's is filed as changed.
    Collider* worldColliders_ = nullptr;
};

// --- templates ------------------------------------------------------------------------------

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && scene_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* c : transform_->children()) {
        if (T* t = c->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_ && scene_) return;
    GetComponents<T>(out);
    for (Transform* c : transform_->children()) {
        c->gameObject().GetComponentsInChildren<T>(out, includeInactive);
    }
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = transform_; t; t = t->parent()) {
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return gameObject_->GetComponent<T>();
}

template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
    return gameObject_->GetComponentInChildren<T>(includeInactive);
}

}  // namespace sb
