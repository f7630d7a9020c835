/*
 * Resolves a component's shortcuts through its owner: name, tag and transform come from the scene
 * object, the facilities from that object's engine. Nothing is cached, so each call follows the
 * current owner and engine. The owner pointer starts null and is dereferenced unchecked, so a
 * subclass constructor must not use these shortcuts.
 */
#include "platform/core/Component.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

Transform& Component::transform() const {
    return gameObject_->transform();
}
Engine& Component::engine() const {
    return gameObject_->engine();
}
const std::string& Component::name() const {
    return gameObject_->name;
}
const std::string& Component::tag() const {
    return gameObject_->tag;
}
bool Component::CompareTag(std::string_view t) const {
    return gameObject_->tag == t;
}

Time& Component::time() const {
    return engine().time();
}
Random& Component::random() const {
    return engine().random();
}
Prefs& Component::prefs() const {
    return engine().prefs();
}
Scene& Component::scene() const {
    return engine().scene();
}
Input& Component::input() const {
    return engine().input();
}
Log& Component::log() const {
    return engine().log();
}
Content& Component::content() const {
    return engine().content();
}
PhysicsWorld& Component::physics() const {
    return engine().physics();
}
AudioMixer& Component::audio() const {
    return engine().audio();
}
Services& Component::services() const {
    return engine().services();
}
ShaderLibrary& Component::shaders() const {
    return engine().shaders();
}
RenderSettings& Component::renderSettings() const {
    return engine().renderSettings();
}
// Fetch the clock anew for each use instead of keeping the reference: Engine::SetClock replaces
// the clock object and destroys the old one.
WallClock& Component::clock() const {
    return engine().clock();
}
Trace& Component::trace() const {
    return engine().trace();
}

// The object need not be this component's own; the request goes to the engine's current scene.
void Component::Destroy(GameObject* object) const {
    engine().scene().Destroy(object);
}
void Component::Destroy(Component* component) const {
    engine().scene().Destroy(component);
}

// The empty body registers the type without adding properties.
SB_REGISTER_COMPONENT(Transform) {}

}  // namespace sb
