#pragma once
// Placeholder of the outside services (leaderboard, ads, store, device facts, external link):
// local stand-ins. Replaced by the full set.
namespace sb {

class Engine;

class Services {
public:
    explicit Services(Engine& engine) : engine_(engine) {}
    void Update() {}

private:
    [[maybe_unused]] Engine& engine_;
};

}  // namespace sb
