#pragma once
// The live scene objects of an engine and their life cycle: creation, activation, the message
// lists that the frame loop walks, deferred removal and level loads.
//
// Message order within a step is scene order: the types' execution order (default 0, lower
// first), then creation order (scene files create depth first, in file order).
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Quaternion.h"
#include "platform/core/Vector3.h"

namespace sb {

class Component;
class Engine;
class GameObject;
class Transform;
class TypeInfo;
enum class Message : int;

// A level loading in the background: done after a few frames; progress 0..1.
struct AsyncLoad {
    std::string level;
    float progress = 0.0f;
    bool isDone = false;
    int framesLeft = 3;
};

class Scene {
public:
    explicit Scene(Engine& engine);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // A new, empty, active object at the root (or under `parent`).
    GameObject& CreateObject(std::string name, Transform* parent = nullptr);

    // Copies `original` (a prefab template or a scene object) with its children and components;
    // references inside the copied hierarchy point at the copies. The copy keeps the original's
    // name, sits at the root (or under `parent`) and awakes now; start runs later.
    GameObject& Instantiate(const GameObject& original, Transform* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vector3& position,
                            const Quaternion& rotation, Transform* parent = nullptr);

    // Removal at the end of the frame; children go with the object; a second request does nothing.
    void Destroy(GameObject* object);
    void Destroy(Component* component);
    // Keeps a root object (and its children) alive across level loads.
    void DontDestroyOnLoad(GameObject& object);

    // The first active object with this name in hierarchy order; a name with '/' is a path from
    // a root ("/Root/Child" or "Root/Child").
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    template <class T>
    T* FindObjectOfType() const;
    template <class T>
    std::vector<T*> FindObjectsOfType() const;

    const std::vector<GameObject*>& roots() const { return roots_; }
    // Depth first over every object (active or not) in hierarchy order.
    void ForEachObject(const std::function<void(GameObject&)>& fn) const;
    size_t objectCount() const { return objects_.size(); }

    // Level loading: takes effect at the end of the frame; several requests give one load
    // (the last one wins).
    void LoadLevel(std::string_view name);
    std::shared_ptr<AsyncLoad> LoadLevelAsync(std::string_view name);
    const std::string& loadedLevelName() const { return loadedLevelName_; }
    int loadedLevel() const { return loadedLevel_; }
    bool levelLoadPending() const { return pendingLevel_.has_value(); }

    // --- driven by the engine's frame loop ---
    void RunPendingStarts();
    void Dispatch(Message message);
    void ProcessRemovals();
    // Loads a requested level now; returns whether one was loaded.
    bool ProcessLevelLoad();
    // Replaces the scene with the named level at once (start-up, tests).
    void LoadLevelNow(std::string_view name);

    // --- used by objects and components ---
    void OnComponentAdded(Component& component);
    void OnEnabledChanged(Component& component);
    void OnActiveChanged(GameObject& object);
    void OnHierarchyChanged(GameObject& object);
    void AddRoot(GameObject& object);
    void RemoveRoot(GameObject& object);
    // Takes ownership of objects built elsewhere (scene loading) and activates them.
    void Adopt(std::vector<std::unique_ptr<GameObject>> objects);

    // Transforms whose local pose or parent changed since the last call, each once, in the order
    // of their first change (a destroyed one is left out); the list starts anew. Read by the
    // physics each step: what moved is these transforms and their subtrees.
    void TakeChangedTransforms(std::vector<Transform*>& out);
    void FileChanged(Transform& t);
    void ForgetChanged(Transform& t);

private:
    struct ListEntry {
        Component* component;
        int order;
        uint64_t sequence;
    };
    void Own(std::unique_ptr<GameObject> object);
    void RefreshActive(GameObject& object, bool parentActive);
    void Enable(Component& c);
    void Disable(Component& c);
    void AddToLists(Component& c);
    void RemoveObjectNow(GameObject& object);
    void RemoveComponentNow(Component& c);
    void FreeRemoved();
    std::vector<ListEntry>& ListFor(Message m);

    Engine& engine_;
    // Declared before the objects: transforms freed in the teardown still reach it.
    std::vector<Transform*> changedTransforms_;  // null where a filed transform was freed
    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<ListEntry> updates_, lateUpdates_, fixedUpdates_;
    std::vector<ListEntry> starts_;
    std::vector<Handle<GameObject>> removals_;
    std::vector<Handle<Component>> componentRemovals_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<std::unique_ptr<Component>> componentGraveyard_;
    bool listsDirty_ = false;
    uint64_t nextSequence_ = 1;
    std::optional<std::string> pendingLevel_;
    std::vector<std::shared_ptr<AsyncLoad>> asyncLoads_;
    std::string loadedLevelName_;
    int loadedLevel_ = -1;
};

}  // namespace sb

#include "platform/core/GameObject.h"

namespace sb {
template <class T>
T* Scene::FindObjectOfType() const {
    T* found = nullptr;
    ForEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy()) found = o.GetComponent<T>();
    });
    return found;
}
template <class T>
std::vector<T*> Scene::FindObjectsOfType() const {
    std::vector<T*> out;
    ForEachObject([&](GameObject& o) {
        if (o.activeInHierarchy()) o.GetComponents<T>(out);
    });
    return out;
}
}  // namespace sb
