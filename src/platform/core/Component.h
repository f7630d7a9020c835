#pragma once
// Base of every component: a piece of behaviour or data on a scene object. A component reaches the
// engine's facilities (clocks, random, preferences, the scene, physics, input, audio, services)
// through its engine, never through globals, so every test can build a fresh engine.
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/core/Object.h"

namespace sb {

class AudioMixer;
class Content;
class Engine;
class GameObject;
class Input;
class Log;
class PhysicsWorld;
class Prefs;
class Random;
class RenderSettings;
class Scene;
class Services;
class ShaderLibrary;
class Time;
class Trace;
class Transform;
class TypeInfo;
class WallClock;

class Component : public Object {
public:
    Component() = default;
    // Copies (made by Instantiate) carry the subclass's fields, never the engine bookkeeping.
    Component(const Component&) : Object() {}
    Component& operator=(const Component&) = delete;
    ~Component() override = default;

    GameObject& gameObject() const { return *gameObject_; }
    Transform& transform() const;
    Engine& engine() const;
    const TypeInfo& type() const { return *type_; }
    const std::string& name() const;
    const std::string& tag() const;
    bool CompareTag(std::string_view tag) const;

    Time& time() const;
    Random& random() const;
    Prefs& prefs() const;
    Scene& scene() const;
    Input& input() const;
    Log& log() const;
    Content& content() const;
    PhysicsWorld& physics() const;
    AudioMixer& audio() const;
    Services& services() const;
    ShaderLibrary& shaders() const;
    RenderSettings& renderSettings() const;
    WallClock& clock() const;
    Trace& trace() const;

    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;

    // Removal at the end of the frame (see Scene::Destroy).
    void Destroy(GameObject* object) const;
    void Destroy(Component* component) const;

    bool started() const { return started_; }
    bool awoken() const { return awoken_; }
    uint64_t sequence() const { return sequence_; }

private:
    friend class GameObject;
    friend class Scene;
    GameObject* gameObject_ = nullptr;
    const TypeInfo* type_ = nullptr;
    uint64_t sequence_ = 0;  // creation order: the order messages run in within a step
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool listed_ = false;           // entered the per-frame lists (once, at the first enable)
    bool enabledNotified_ = false;  // the enable message went out and no disable since
    bool removed_ = false;
};

}  // namespace sb
