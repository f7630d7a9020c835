// How the cost of a frame grows with the number of live pickups, and what spawning one piece of
// road content costs.
//
// The scene: a straight road of static boxes (20 units long each), a player-like dynamic body
// driven at 75 units/s down the middle lane (wrapping back to the start at the end), and N
// pickups in five lanes 1.5 units apart, each a small trigger sphere that bobs and spins every
// Update. Pickups in the middle lane are hit by the player (trigger enter/stay/exit on both
// sides). The pickups are spaced 3 units apart along the road (the road grows with N), so the
// density the physics sees stays the same and the growth shows the per-object cost.
//
// Timings are real time per engine.Step(1/60 s); the fixed step is the content's 0.02 s, so five
// frames in six run one physics step.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "BenchMain.h"
#include "BulletPickupField.h"
#include "FloorRatioReporter.h"
#include "HeapBytes.h"
#include "PickupFieldLayout.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/SphereCollider.h"

namespace sb {

// A pickup's idle motion: a bob of ±0.25 units at 3 rad/s and a spin of 180°/s, moved by code
// every frame (the physics sees a moved trigger every step).
class BenchPickup : public Behaviour {
public:
    float baseY = 1.0f;
    float phase = 0.0f;
    int touches = 0;

    void Bob() {
        Transform& t = transform();
        Vector3 p = t.localPosition();
        p.y = baseY + 0.25f * std::sin(3.0f * time().time() + phase);
        t.setLocalPosition(p);
        t.Rotate(Vector3(0.0f, 180.0f * time().deltaTime(), 0.0f));
    }
    void Touched(Collider&) { ++touches; }
};

SB_REGISTER_COMPONENT(BenchPickup) {
    t.Field("baseY", &BenchPickup::baseY);
    t.Field("phase", &BenchPickup::phase);
    t.Update(&BenchPickup::Bob);
    t.TriggerEnter(&BenchPickup::Touched);
}

// Drives the player's body forward at `speed` units/s every fixed step and puts it back at the
// start of the road when it reaches the end (a jump of the whole road: a teleport, not swept).
class BenchDriver : public Behaviour {
public:
    float speed = 75.0f;
    float startZ = 5.0f;
    float endZ = 100.0f;
    int pickupsHit = 0;

    void Drive() {
        Rigidbody* body = GetComponent<Rigidbody>();
        if (!body) return;
        Vector3 v = body->velocity();
        body->setVelocity(Vector3(0.0f, v.y, speed));
        Vector3 p = transform().position();
        if (p.z > endZ) transform().setPosition(Vector3(0.0f, p.y, startZ));
    }
    void Hit(Collider&) { ++pickupsHit; }
};

SB_REGISTER_COMPONENT(BenchDriver) {
    t.Field("speed", &BenchDriver::speed);
    t.FixedUpdate(&BenchDriver::Drive);
    t.TriggerEnter(&BenchDriver::Hit);
}

namespace {

namespace pf = pickup_field;
using pf::kFrame;

// The road, the player and N pickups in one engine, warmed up.
class PickupField {
public:
    PickupField(int pickups, bool kinematicPickups)
        : engine_(EngineOptions{.quietLog = true}),
          pickups_(pickups),
          kinematic_(kinematicPickups) {
        Scene& scene = engine_.scene();
        const ContentSettings& settings = engine_.content().settings();
        int roadLayer = std::max(0, settings.LayerIndex("Road"));
        int playerLayer = std::max(0, settings.LayerIndex("Player"));
        int pickupLayer = std::max(0, settings.LayerIndex("Pickup"));

        size_t heapBefore = HeapBytesInUse();
        int segments = pf::Segments(pickups);
        for (int i = 0; i < segments; ++i) {
            GameObject& piece = scene.CreateObject("Road" + std::to_string(i));
            piece.layer = roadLayer;
            piece.transform().setPosition(Vector3(0.0f, -0.5f, pf::SegmentZ(i)));
            piece.AddComponent<BoxCollider>()->setSize(Vector3(10.0f, 1.0f, pf::kSegmentLength));
        }

        GameObject& player = scene.CreateObject("Player");
        player.layer = playerLayer;
        player.transform().setPosition(Vector3(0.0f, pf::kPlayerY, pf::kPlayerStartZ));
        player.AddComponent<BoxCollider>()->setSize(Vector3(1.5f, 1.0f, 3.0f));
        auto* body = player.AddComponent<Rigidbody>();
        body->setFreezeRotationX(true);
        body->setFreezeRotationY(true);
        body->setFreezeRotationZ(true);
        driver_ = player.AddComponent<BenchDriver>();
        driver_->speed = pf::kPlayerSpeed;
        driver_->startZ = pf::kPlayerStartZ;
        driver_->endZ = pf::PlayerEndZ(pickups);

        for (int i = 0; i < pickups; ++i) {
            GameObject& p = scene.CreateObject("Pickup");
            p.layer = pickupLayer;
            p.transform().setPosition(Vector3(pf::PickupX(i), pf::kPickupY, pf::PickupZ(i)));
            auto* trigger = p.AddComponent<SphereCollider>();
            trigger->setRadius(pf::kPickupRadius);
            trigger->setIsTrigger(true);
            if (kinematic_) p.AddComponent<Rigidbody>()->setIsKinematic(true);
            auto* bob = p.AddComponent<BenchPickup>();
            bob->baseY = pf::kPickupY;
            bob->phase = pf::PickupPhase(i);
        }
        for (int i = 0; i < pf::kWarmUpFrames; ++i)
            engine_.Step(kFrame);
        bytesPerPickup_ = pickups > 0 ? static_cast<double>(HeapBytesInUse() - heapBefore) /
                                            static_cast<double>(pickups)
                                      : 0.0;
    }

    bool Matches(int pickups, bool kinematic) const {
        return pickups_ == pickups && kinematic_ == kinematic;
    }
    Engine& engine() { return engine_; }
    // Trigger enters the player has heard so far.
    int pickupsHit() const { return driver_->pickupsHit; }
    // Heap bytes the field holds per pickup after the warm-up (road and player included).
    double bytesPerPickup() const { return bytesPerPickup_; }

private:
    Engine engine_;
    int pickups_;
    bool kinematic_;
    BenchDriver* driver_ = nullptr;  // lives as long as the engine: the player is never removed
    double bytesPerPickup_ = 0;
};

// One field at a time, kept across the repetitions of a benchmark (building and warming up the
// 10000 case takes longer than timing it).
std::unique_ptr<PickupField> gField;

PickupField& Field(int pickups, bool kinematic) {
    if (!gField || !gField->Matches(pickups, kinematic)) {
        gField.reset();
        gField = std::make_unique<PickupField>(pickups, kinematic);
    }
    return *gField;
}

void RunFrames(benchmark::State& state, bool kinematic) {
    const int n = static_cast<int>(state.range(0));
    PickupField& field = Field(n, kinematic);
    Engine& engine = field.engine();
    int hitsBefore = field.pickupsHit();
    for (auto _ : state)
        engine.Step(kFrame);
    auto frames = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
    state.counters["hits/frame"] = static_cast<double>(field.pickupsHit() - hitsBefore) / frames;
    state.counters["colliders"] = static_cast<double>(engine.physics().colliderCount());
    state.counters["bytes/pickup"] = field.bytesPerPickup();
}

// Pickups as triggers without bodies: the player's body makes the pairs report.
void BM_PickupFieldFrame(benchmark::State& state) {
    RunFrames(state, false);
}

// The same with a kinematic body on every pickup.
void BM_PickupFieldFrameKinematic(benchmark::State& state) {
    RunFrames(state, true);
}

// The same field straight on Bullet: the floor of BM_PickupFieldFrame (the ratio table at the
// end of the output sets the two side by side).
std::unique_ptr<BulletPickupField> gFloor;

void BM_PickupFieldFloor(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    if (!gFloor || gFloor->pickups() != n) {
        gFloor.reset();
        gFloor = std::make_unique<BulletPickupField>(n);
    }
    BulletPickupField& field = *gFloor;
    int hitsBefore = field.hits();
    for (auto _ : state)
        field.Frame();
    auto frames = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
    state.SetComplexityN(n);
    state.counters["hits/frame"] = static_cast<double>(field.hits() - hitsBefore) / frames;
    state.counters["colliders"] = static_cast<double>(field.objectCount());
    state.counters["bytes/pickup"] = field.bytesPerPickup();
}

// A piece of road content as a spawner copies it: a root with a solid box, a trigger, a mesh,
// a sound and a moving behaviour (6 components) and 5 children.
constexpr const char* kContentPiece = R"({
  "objects": [
    { "name": "CoinGate", "layer": "Trigger",
      "components": [ { "type": "BoxCollider", "size": [4, 3, 1] },
                      { "type": "BenchPickup", "baseY": 0 } ],
      "children": [
        { "name": "Mesh", "position": [0, 1.5, 0],
          "components": [ { "type": "MeshFilter", "mesh": "Cube" },
                          { "type": "MeshRenderer", "sharedMaterial": "Road" } ] },
        { "name": "Sensor", "position": [0, 1, 2],
          "components": [ { "type": "SphereCollider", "radius": 1.5, "isTrigger": true } ] },
        { "name": "Sound",
          "components": [ { "type": "AudioSource", "clip": "TestChime", "playOnAwake": false } ] },
        { "name": "SpawnLeft", "position": [-1.5, 1, 0] },
        { "name": "SpawnRight", "position": [1.5, 1, 0] }
      ] }
  ]
})";

// Instantiate + Destroy of the content piece, the removal processed at once (the frame loop's
// step 9), in a scene that already holds `range(0)` pickups: removal walks the scene's message
// lists, so its cost depends on what else is alive.
void BM_SpawnAndRemoveContent(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    PickupField& field = Field(n, false);
    Engine& engine = field.engine();
    Scene& scene = engine.scene();
    LoadedScene templates = engine.content().LoadSceneText(kContentPiece, "bench content piece");
    const GameObject& piece = *templates.objects.front();
    size_t before = scene.objectCount();
    float z = 30.0f;
    for (auto _ : state) {
        GameObject& copy = scene.Instantiate(piece, Vector3(3.0f, 0.0f, z), Quaternion::identity());
        scene.Destroy(&copy);
        scene.ProcessRemovals();
        z = z > 500.0f ? 30.0f : z + 7.0f;
    }
    if (scene.objectCount() != before) state.SkipWithError("the copies were not all removed");
    state.SetItemsProcessed(state.iterations());
    state.counters["sceneObjects"] = static_cast<double>(before);
}

}  // namespace
}  // namespace sb

namespace {

// 100 to 30,000 pickups, one frame in microseconds, the medians fitted to N.
void PickupCounts(benchmark::internal::Benchmark* b) {
    b->ArgName("N")
        ->Arg(100)
        ->Arg(1000)
        ->Arg(3000)
        ->Arg(10000)
        ->Arg(30000)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.3)
        ->Complexity(benchmark::oN);
}

}  // namespace

BENCHMARK(sb::BM_PickupFieldFrame)->Apply(PickupCounts);
BENCHMARK(sb::BM_PickupFieldFloor)->Apply(PickupCounts);
BENCHMARK(sb::BM_PickupFieldFrameKinematic)
    ->ArgName("N")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.3)
    ->Complexity(benchmark::oN);
BENCHMARK(sb::BM_SpawnAndRemoveContent)
    ->ArgName("pickups")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2);

int main(int argc, char** argv) {
    sb::FloorRatioReporter reporter({std::pair<std::string, std::string>(
        "sb::BM_PickupFieldFrame", "sb::BM_PickupFieldFloor")});
    // The cached fields go before the statics their components were registered in.
    return sb::RunBenchmarks(argc, argv, &reporter, [] {
        sb::gField.reset();
        sb::gFloor.reset();
    });
}
