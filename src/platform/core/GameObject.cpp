/*
 * Builds scene objects out of components, finds and messages those components, and clones whole
 * hierarchies. Components enter through Attach, which sets their back pointer and type before
 * storing them. While scene_ is null, activation and component changes alter just the object
 * itself; once it is set, the scene is told after the change is in place. Cloning runs in two
 * passes: CopyInto recursively builds the copies and records original-to-copy pairs, then
 * CopyHierarchy uses those pairs to redirect references.
 */
#include "platform/core/GameObject.h"

#include <algorithm>
#include <stdexcept>
#include <typeinfo>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

// The transform is attached first, so it sits at index 0 of components_, and transform_ is a
// non-owning pointer to it.
GameObject::GameObject(Engine& engine, std::string n) : name(std::move(n)), engine_(&engine) {
    auto t = std::make_unique<Transform>();
    transform_ = t.get();
    Attach(std::move(t), TypeRegistry::Get<Transform>());
}

GameObject::~GameObject() {
    // Children are freed by the scene (or the content) that owns them; components go here.
    components_.clear();
}

Component* GameObject::Attach(std::unique_ptr<Component> component, const TypeInfo& type) {
    component->gameObject_ = this;
    component->type_ = &type;
    components_.push_back(std::move(component));
    return components_.back().get();
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    if (scene_) scene_->OnActiveChanged(*this);
}

std::string GameObject::path() const {
    std::string p = "/" + name;
    for (const Transform* t = transform_->parent(); t; t = t->parent()) {
        p = "/" + t->gameObject().name + p;
    }
    return p;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
    const TypeInfo* wanted = TypeRegistry::Find(typeName);
    if (!wanted) return nullptr;
    for (const auto& c : components_) {
        // A component flagged as removed can still be in the list, so it is skipped here as in the
        // template lookups.
        if (!c->removed_ && c->type().IsA(*wanted)) return c.get();
    }
    return nullptr;
}

Component* GameObject::AddComponent(const TypeInfo& type) {
    std::unique_ptr<Component> c = type.Create();
    if (!c) {
        engine_->log().Error("cannot add component of abstract type {}", type.name());
        return nullptr;
    }
    Component* p = Attach(std::move(c), type);
    // Runs after Attach, so the scene sees a component that already knows its object and type.
    if (scene_) scene_->OnComponentAdded(*p);
    return p;
}

void GameObject::SendMessage(std::string_view method, const std::any& argument) {
    bool received = false;
    // Components added by a receiver are not called in this round.
    size_t n = components_.size();
    // The second bound covers a receiver that shrinks the list during the loop.
    for (size_t i = 0; i < n && i < components_.size(); ++i) {
        Component& c = *components_[i];
        if (c.removed_) continue;
        const MethodInfo* m = c.type().FindMethod(method);
        if (!m) continue;
        // Set before the call, so a wrong argument type is not also logged as having no receiver.
        received = true;
        try {
            // A mismatch is caught per component, so later components still get the message.
            m->call(c, argument);
        } catch (const std::bad_any_cast&) {
            engine_->log().Error("message {} to {}: {} expects another argument type", method,
                                 path(), c.type().name());
        }
    }
    if (!received) engine_->log().Debug("message {} to {} had no receiver", method, path());
}

namespace {
using ObjectMap = std::vector<std::pair<const Object*, Object*>>;

void CopyInto(const GameObject& src, GameObject* parentCopy, ObjectMap& map,
              std::vector<std::unique_ptr<GameObject>>& out);
}  // namespace

std::vector<std::unique_ptr<GameObject>> GameObject::CopyHierarchy(const GameObject& root) {
    std::vector<std::unique_ptr<GameObject>> out;
    ObjectMap map;
    CopyInto(root, nullptr, map, out);
    // Sorted by original address for the binary search below; the map must not change after this.
    std::sort(map.begin(), map.end());
    Remapper remap{[](void* state, Object* o) -> Object* {
                       auto& m = *static_cast<ObjectMap*>(state);
                       auto it = std::lower_bound(m.begin(), m.end(), o,
                                                  [](const std::pair<const Object*, Object*>& e,
                                                     const Object* k) { return e.first < k; });
                       // An object outside the copied hierarchy has no entry and is returned
                       // unchanged, so the copy shares that reference with the original.
                       return (it != m.end() && it->first == o) ? it->second : o;
                   },
                   &map};
    // Needs the finished map, since a field may refer to an object copied later than its owner.
    for (auto& object : out) {
        for (auto& c : object->components_) {
            if (c.get() == object->transform_) continue;
            for (const FieldInfo* f : c->type().fields()) {
                if (f->remap) f->remap(*c, remap);
            }
        }
    }
    return out;
}

namespace {
void CopyInto(const GameObject& src, GameObject* parentCopy, ObjectMap& map,
              std::vector<std::unique_ptr<GameObject>>& out) {
    auto object = std::make_unique<GameObject>(src.engine(), src.name);
    GameObject& o = *object;
    o.tag = src.tag;
    o.layer = src.layer;
    o.SetActive(src.activeSelf());
    Transform& t = o.transform();
    const Transform& st = src.transform();
    // Different angles can mean the same rotation, such as 370 and 10 degrees, so valid angles are
    // copied as angles rather than through the quaternion.
    if (st.eulerValidForCopy()) {
        t.setLocalEulerAngles(st.localEulerAngles());
    } else {
        t.setLocalRotation(st.localRotation());
    }
    t.setLocalPosition(st.localPosition());
    t.setLocalScale(st.localScale());
    map.emplace_back(&src, &o);
    map.emplace_back(&st, &t);
    for (const auto& c : src.components()) {
        // The constructor already gave the copy its transform, whose pose was set above.
        if (c.get() == &st) continue;
        std::unique_ptr<Component> copy = c->type().Clone(*c);
        if (!copy) {
            throw std::logic_error("component type " + c->type().name() + " cannot be copied");
        }
        // Recorded before the move below empties the pointer.
        map.emplace_back(c.get(), copy.get());
        o.AttachCopy(std::move(copy), c->type());
    }
    if (parentCopy) t.AttachToParentUnowned(&parentCopy->transform());
    // Stored before the recursion, so parents precede children: A with children B and D, and C
    // under B, gives A, B, C, D.
    out.push_back(std::move(object));
    for (Transform* child : st.children())
        CopyInto(child->gameObject(), &o, map, out);
}
}  // namespace

}  // namespace sb
