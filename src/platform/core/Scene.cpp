#include "platform/core/Scene.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_set>

#include "platform/content/Content.h"
#include "platform/core/Behaviour.h"
#include "platform/core/ContentError.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/RoutineScheduler.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/RenderSettings.h"

namespace sb {

namespace {
bool EnabledFlag(const Component& c) {
    if (auto* b = dynamic_cast<const Behaviour*>(&c)) return b->enabled();
    return true;
}
void CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
    out.push_back(&root);
    for (Transform* c : root.transform().children())
        CollectSubtree(c->gameObject(), out);
}
}  // namespace

Scene::Scene(Engine& engine) : engine_(engine) {}

Scene::~Scene() {
    // Tear down without messages: the engine is going away.
    roots_.clear();
    objects_.clear();
}

// --- changed transforms ------------------------------------------------------------------------

void Scene::FileChanged(Transform& t) {
    t.changedSlot_ = static_cast<int32_t>(changedTransforms_.size());
    changedTransforms_.push_back(&t);
}

void Scene::ForgetChanged(Transform& t) {
    changedTransforms_[static_cast<size_t>(t.changedSlot_)] = nullptr;
    t.changedSlot_ = -1;
}

void Scene::TakeChangedTransforms(std::vector<Transform*>& out) {
    out.clear();
    for (Transform* t : changedTransforms_) {
        if (!t) continue;
        t->changedSlot_ = -1;
        out.push_back(t);
    }
    changedTransforms_.clear();
}

// --- creation ---------------------------------------------------------------------------------

void Scene::Own(std::unique_ptr<GameObject> object) {
    GameObject& o = *object;
    o.scene_ = this;
    o.sceneIndex_ = objects_.size();
    for (auto& c : o.components_)
        c->sequence_ = nextSequence_++;
    objects_.push_back(std::move(object));
}

GameObject& Scene::CreateObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(engine_, std::move(name));
    GameObject& o = *object;
    Own(std::move(object));
    if (parent) {
        o.transform().parent_ = parent;
        parent->children_.push_back(&o.transform());
    } else {
        roots_.push_back(&o);
    }
    RefreshActive(o, parent ? parent->gameObject().activeInHierarchy() : true);
    return o;
}

void Scene::Adopt(std::vector<std::unique_ptr<GameObject>> objects) {
    std::vector<GameObject*> added;
    for (auto& o : objects) {
        added.push_back(o.get());
        Own(std::move(o));
    }
    for (GameObject* o : added) {
        if (!o->transform().parent()) roots_.push_back(o);
    }
    for (GameObject* o : added) {
        if (!o->transform().parent()) RefreshActive(*o, true);
    }
}

void Scene::OnComponentAdded(Component& c) {
    c.sequence_ = nextSequence_++;
    GameObject& o = c.gameObject();
    if (!o.activeInHierarchy()) return;
    if (!c.awoken_) {
        c.awoken_ = true;
        c.type().Send(Message::Awake, c);
    }
    if (EnabledFlag(c)) Enable(c);
}

// --- activation -------------------------------------------------------------------------------

void Scene::RefreshActive(GameObject& o, bool parentActive) {
    bool now = parentActive && o.activeSelf_;
    bool was = o.activeInHierarchy_;
    o.activeInHierarchy_ = now;
    if (now && !was) {
        // Awake every component first, then enable them, as a freshly loaded object would.
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (!c.awoken_ && o.activeInHierarchy_) {
                c.awoken_ = true;
                c.type().Send(Message::Awake, c);
            }
        }
        for (size_t i = 0; i < o.components_.size(); ++i) {
            Component& c = *o.components_[i];
            if (o.activeInHierarchy_ && EnabledFlag(c)) Enable(c);
        }
    } else if (!now && was) {
        for (size_t i = 0; i < o.components_.size(); ++i)
            Disable(*o.components_[i]);
        engine_.routines().StopAllUnder(o);
    }
    // Children follow; a message above may have changed the hierarchy, so copy the list.
    std::vector<Transform*> children = o.transform().children();
    for (Transform* child : children)
        RefreshActive(child->gameObject(), o.activeInHierarchy_);
}

void Scene::OnActiveChanged(GameObject& o) {
    bool parentActive =
        o.transform().parent() ? o.transform().parent()->gameObject().activeInHierarchy() : true;
    RefreshActive(o, parentActive);
}

void Scene::OnHierarchyChanged(GameObject& o) {
    OnActiveChanged(o);
}

void Scene::OnEnabledChanged(Component& c) {
    if (!c.gameObject().activeInHierarchy() || !c.awoken_) return;
    if (EnabledFlag(c)) {
        Enable(c);
    } else {
        Disable(c);
    }
}

void Scene::Enable(Component& c) {
    if (c.enabledNotified_ || c.removed_) return;
    c.enabledNotified_ = true;
    AddToLists(c);
    c.type().Send(Message::OnEnable, c);
    if (!c.started_ && !c.startQueued_) {
        c.startQueued_ = true;
        starts_.push_back({&c, c.type().executionOrder(), c.sequence_});
    }
}

void Scene::Disable(Component& c) {
    if (!c.enabledNotified_) return;
    c.enabledNotified_ = false;
    c.type().Send(Message::OnDisable, c);
}

std::vector<Scene::ListEntry>& Scene::ListFor(Message m) {
    switch (m) {
        case Message::LateUpdate:
            return lateUpdates_;
        case Message::FixedUpdate:
            return fixedUpdates_;
        default:
            return updates_;
    }
}

void Scene::AddToLists(Component& c) {
    // Each component enters a list once, at its first enable, and leaves it at removal.
    static constexpr Message kLists[] = {Message::Update, Message::LateUpdate,
                                         Message::FixedUpdate};
    // A component switched off before its start and on again is listed already.
    if (c.listed_) return;
    c.listed_ = true;
    for (Message m : kLists) {
        if (!c.type().Has(m)) continue;
        auto& list = ListFor(m);
        ListEntry e{&c, c.type().executionOrder(), c.sequence_};
        auto before = [](const ListEntry& a, const ListEntry& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        };
        list.insert(std::upper_bound(list.begin(), list.end(), e, before), e);
    }
}

// --- frame steps ------------------------------------------------------------------------------

namespace {
// Chained passes per frame: starts queued by starts, removals requested by removals. A longer
// chain is an error in the log naming the component or object left over, which then starts (or
// goes) in the next frame.
constexpr int kMaxStartPasses = 16;
constexpr int kMaxRemovalPasses = 8;
}  // namespace

void Scene::RunPendingStarts() {
    // Starts queued while starting (objects made in a start) run in the same pass, up to
    // kMaxStartPasses chained passes; what is left starts in the next frame's pass.
    for (int pass = 0; pass < kMaxStartPasses && !starts_.empty(); ++pass) {
        std::vector<ListEntry> batch;
        batch.swap(starts_);
        std::stable_sort(batch.begin(), batch.end(), [](const ListEntry& a, const ListEntry& b) {
            return a.order != b.order ? a.order < b.order : a.sequence < b.sequence;
        });
        for (const ListEntry& e : batch) {
            Component& c = *e.component;
            c.startQueued_ = false;
            if (c.removed_ || c.started_) continue;
            if (!c.enabledNotified_)
                continue;  // disabled again before its start: re-queued on enable
            c.started_ = true;
            c.type().SendStart(c);
        }
    }
    // The log names the first component left over (an object's transform only names it when
    // nothing else of it waits).
    const Component* left = nullptr;
    for (const ListEntry& e : starts_) {
        const Component& c = *e.component;
        if (c.removed_ || c.started_ || !c.enabledNotified_) continue;
        if (!left || dynamic_cast<const Transform*>(left)) left = &c;
        if (!dynamic_cast<const Transform*>(left)) break;
    }
    if (const Component* c = left) {
        engine_.log().Error(
            "{} on {}: starts chained past {} passes in one frame; {} start(s) wait for the next "
            "frame",
            c->type().name(), c->gameObject().path(), kMaxStartPasses, starts_.size());
    }
}

void Scene::Dispatch(Message m) {
    auto& list = ListFor(m);
    // Components added during the pass are not started yet, so they are skipped anyway; the
    // list only grows at the end or by sorted insertion, so walk a snapshot.
    std::vector<ListEntry> snapshot = list;
    for (const ListEntry& e : snapshot) {
        Component& c = *e.component;
        if (c.removed_ || !c.started_ || !c.enabledNotified_) continue;
        c.type().Send(m, c);
    }
}

void Scene::Destroy(GameObject* object) {
    if (!object || object->pendingRemoval_ || object->scene_ != this) return;
    object->pendingRemoval_ = true;
    removals_.emplace_back(object);
}

void Scene::Destroy(Component* component) {
    // Components of prefab templates (outside any scene) are never removed from them.
    if (!component || component->removed_ || component->gameObject().scene() != this) return;
    if (dynamic_cast<Transform*>(component)) {
        engine_.log().Error("a transform cannot be removed; remove its object instead");
        return;
    }
    componentRemovals_.emplace_back(component);
}

void Scene::DontDestroyOnLoad(GameObject& object) {
    object.transform().root().gameObject().keepOnLoad_ = true;
}

void Scene::ProcessRemovals() {
    // Removals requested while removing (OnDisable, OnDestroy) run in the same step, up to
    // kMaxRemovalPasses chained passes; what is left is removed in the next frame's step.
    for (int pass = 0;
         pass < kMaxRemovalPasses && (!removals_.empty() || !componentRemovals_.empty()); ++pass) {
        std::vector<Handle<Component>> comps;
        comps.swap(componentRemovals_);
        for (auto& h : comps) {
            if (Component* c = h.get()) RemoveComponentNow(*c);
        }
        std::vector<Handle<GameObject>> objs;
        objs.swap(removals_);
        for (auto& h : objs) {
            if (GameObject* o = h.get()) RemoveObjectNow(*o);
        }
    }
    if (Component* c = componentRemovals_.empty() ? nullptr : componentRemovals_.front().get()) {
        engine_.log().Error(
            "{} on {}: removals chained past {} passes in one frame; removed in the "
            "next frame",
            c->type().name(), c->gameObject().path(), kMaxRemovalPasses);
    } else if (GameObject* o = removals_.empty() ? nullptr : removals_.front().get()) {
        engine_.log().Error(
            "{}: removals chained past {} passes in one frame; it stays until the next frame",
            o->path(), kMaxRemovalPasses);
    }
    FreeRemoved();
}

void Scene::FreeRemoved() {
    if (listsDirty_) {
        auto gone = [](const ListEntry& e) {
            return e.component == nullptr || e.component->removed_;
        };
        std::erase_if(updates_, gone);
        std::erase_if(lateUpdates_, gone);
        std::erase_if(fixedUpdates_, gone);
        std::erase_if(starts_, gone);
        listsDirty_ = false;
    }
    componentGraveyard_.clear();
    for (auto& o : graveyard_)
        o.reset();
    graveyard_.clear();
}

void Scene::RemoveComponentNow(Component& c) {
    if (c.removed_) return;  // went with its object earlier in this removal step
    GameObject& o = c.gameObject();
    c.life()->path = o.path();
    Disable(c);
    if (c.awoken_) c.type().Send(Message::OnDestroy, c);
    c.removed_ = true;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) engine_.routines().StopAll(*b);
    listsDirty_ = true;
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const std::unique_ptr<Component>& p) { return p.get() == &c; });
    if (it != o.components_.end()) {
        componentGraveyard_.push_back(std::move(*it));
        o.components_.erase(it);
    }
}

void Scene::RemoveObjectNow(GameObject& root) {
    // Already removed this frame with an ancestor: it waits in the graveyard, its handles still
    // reading as alive until the removal step ends.
    if (root.sceneIndex_ >= objects_.size() || objects_[root.sceneIndex_].get() != &root) return;
    std::vector<GameObject*> subtree;
    CollectSubtree(root, subtree);
    // Disable and destroy messages first, while the whole hierarchy still exists. A handler may
    // attach objects to the dying hierarchy (new children, reparented objects): they go with it
    // and get their messages too. Objects detached from it meanwhile go all the same.
    std::unordered_set<GameObject*> doomed(subtree.begin(), subtree.end());
    for (size_t notified = 0; notified < subtree.size();) {
        size_t end = subtree.size();
        for (size_t k = notified; k < end; ++k) {
            GameObject* o = subtree[k];
            o->pendingRemoval_ = true;
            // Named while the hierarchy stands, for a handle dereferenced after the removal.
            const std::string path = o->path();
            o->life()->path = path;
            for (size_t i = 0; i < o->components_.size(); ++i) {
                o->components_[i]->life()->path = path;
                Disable(*o->components_[i]);
            }
        }
        for (size_t k = notified; k < end; ++k) {
            GameObject* o = subtree[k];
            for (size_t i = 0; i < o->components_.size(); ++i) {
                Component& c = *o->components_[i];
                if (c.awoken_ && !c.removed_) c.type().Send(Message::OnDestroy, c);
                c.removed_ = true;
            }
        }
        notified = end;
        for (size_t k = 0; k < subtree.size(); ++k) {
            for (Transform* child : subtree[k]->transform().children()) {
                GameObject* c = &child->gameObject();
                if (doomed.insert(c).second) subtree.push_back(c);
            }
        }
    }
    // Unlink from what stays: the root, and anything moved out of the hierarchy meanwhile.
    for (GameObject* o : subtree) {
        Transform& t = o->transform();
        if (t.parent() && doomed.count(&t.parent()->gameObject())) continue;
        engine_.routines().StopAllUnder(*o);
        if (Transform* p = t.parent()) {
            std::erase(p->children_, &t);
            t.parent_ = nullptr;
        } else {
            RemoveRoot(*o);
        }
    }
    listsDirty_ = true;
    for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) {
        GameObject* o = *it;
        size_t index = o->sceneIndex_;
        graveyard_.push_back(std::move(objects_[index]));
        if (index + 1 != objects_.size()) {
            objects_[index] = std::move(objects_.back());
            objects_[index]->sceneIndex_ = index;
        }
        objects_.pop_back();
    }
}

// --- hierarchy --------------------------------------------------------------------------------

void Scene::AddRoot(GameObject& o) {
    roots_.push_back(&o);
}
void Scene::RemoveRoot(GameObject& o) {
    std::erase(roots_, &o);
}

void Scene::ForEachObject(const std::function<void(GameObject&)>& fn) const {
    // Depth first in hierarchy order, with a stack of what is still to visit (one call of `fn`
    // per object, no call per level).
    std::vector<GameObject*> stack(roots_.rbegin(), roots_.rend());
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        fn(*o);
        const std::vector<Transform*>& children = o->transform().children();
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(&(*it)->gameObject());
    }
}

namespace {
GameObject* FindActiveByName(GameObject& o, std::string_view name) {
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name == name) return &o;
    for (Transform* c : o.transform().children()) {
        if (GameObject* f = FindActiveByName(c->gameObject(), name)) return f;
    }
    return nullptr;
}
}  // namespace

GameObject* Scene::Find(std::string_view name) const {
    if (name.find('/') != std::string_view::npos) {
        if (name.front() == '/') name.remove_prefix(1);
        size_t slash = name.find('/');
        std::string_view rootName = name.substr(0, slash);
        std::string_view rest = slash == std::string_view::npos ? "" : name.substr(slash + 1);
        for (GameObject* r : roots_) {
            if (r->name != rootName) continue;
            Transform* t = r->transform().Find(rest);
            if (t && t->gameObject().activeInHierarchy()) return &t->gameObject();
        }
        return nullptr;
    }
    for (GameObject* r : roots_) {
        if (GameObject* f = FindActiveByName(*r, name)) return f;
    }
    return nullptr;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    GameObject* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy() && o.tag == tag) found = &o;
    });
    return found;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    ForEachObject([&](GameObject& o) {
        if (o.activeInHierarchy() && o.tag == tag) out.push_back(&o);
    });
    return out;
}

// --- copies -----------------------------------------------------------------------------------

GameObject& Scene::Instantiate(const GameObject& original, Transform* parent) {
    const Transform& st = original.transform();
    return Instantiate(original, st.position(), st.rotation(), parent);
}

GameObject& Scene::Instantiate(const GameObject& original, const Vector3& position,
                               const Quaternion& rotation, Transform* parent) {
    std::vector<std::unique_ptr<GameObject>> objects = GameObject::CopyHierarchy(original);
    GameObject& copy = *objects.front();
    for (auto& o : objects)
        Own(std::move(o));
    Transform& t = copy.transform();
    t.localPosition_ = position;
    t.localRotation_ = rotation.normalized();
    t.eulerValid_ = false;
    if (parent) {
        t.parent_ = parent;
        parent->children_.push_back(&t);
        t.setPosition(position);
        t.setRotation(rotation);
    } else {
        roots_.push_back(&copy);
    }
    t.Touch();
    RefreshActive(copy, parent ? parent->gameObject().activeInHierarchy() : true);
    return copy;
}

// --- levels -----------------------------------------------------------------------------------

void Scene::LoadLevel(std::string_view name) {
    pendingLevel_ = std::string(name);
}

std::shared_ptr<AsyncLoad> Scene::LoadLevelAsync(std::string_view name) {
    auto op = std::make_shared<AsyncLoad>();
    op->level = std::string(name);
    asyncLoads_.push_back(op);
    return op;
}

bool Scene::ProcessLevelLoad() {
    // Background loads make progress one step per frame and load when done.
    for (auto it = asyncLoads_.begin(); it != asyncLoads_.end();) {
        auto& op = **it;
        if (--op.framesLeft <= 0) {
            op.progress = 0.9f;
            if (!pendingLevel_) pendingLevel_ = op.level;
            op.isDone = true;
            op.progress = 1.0f;
            it = asyncLoads_.erase(it);
        } else {
            op.progress = 0.9f * (1.0f - static_cast<float>(op.framesLeft) / 3.0f);
            ++it;
        }
    }
    if (!pendingLevel_) return false;
    std::string name = std::move(*pendingLevel_);
    pendingLevel_.reset();
    LoadLevelNow(name);
    return true;
}

void Scene::LoadLevelNow(std::string_view name) {
    LoadedScene loaded;
    int index = -1;
    try {
        index = engine_.content().LevelIndex(name);
        if (index < 0) throw ContentError("unknown level \"" + std::string(name) + "\"");
        loaded = engine_.content().LoadScene(name);
    } catch (const ContentError& e) {
        // A level that cannot be read keeps the current one running.
        engine_.log().Error("cannot load level {}: {}", name, e.what());
        return;
    }
    // Handles: a root's destroy message may remove or rearrange the roots after it.
    std::vector<Handle<GameObject>> roots(roots_.begin(), roots_.end());
    for (auto& h : roots) {
        GameObject* r = h.get();
        if (r && !r->transform().parent() && !r->keepOnLoad_) RemoveObjectNow(*r);
    }
    ProcessRemovals();
    loadedLevelName_ = std::string(name);
    loadedLevel_ = index;
    engine_.time().MarkLevelLoaded();
    engine_.renderSettings() = loaded.render;
    engine_.trace().Event("level", {{"name", loadedLevelName_}});
    Adopt(std::move(loaded.objects));
}

}  // namespace sb
