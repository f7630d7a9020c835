#pragma once
// Placeholder of the physics world: the engine calls Step once per fixed step. Replaced by the
// Bullet-backed world.
namespace sb {

class Engine;

class PhysicsWorld {
public:
    explicit PhysicsWorld(Engine& engine) : engine_(engine) {}
    void Step(float dt) { (void)dt; }
    // Delivers the contact messages buffered by the last step.
    void DeliverContacts() {}

private:
    [[maybe_unused]] Engine& engine_;
};

}  // namespace sb
