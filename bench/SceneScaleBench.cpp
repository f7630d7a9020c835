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

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 300;
constexpr int kLanes = 5;
constexpr float kLaneWidth = 1.5f;
constexpr float kPickupSpacing = 3.0f;  // along the road, per lane
constexpr float kSegmentLength = 20.0f;
constexpr float kMinRoadLength = 600.0f;  // 8 s of driving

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

        int rows = (pickups + kLanes - 1) / kLanes;
        float length = std::max(kMinRoadLength, 40.0f + static_cast<float>(rows) * kPickupSpacing);
        int segments = static_cast<int>(std::ceil(length / kSegmentLength));
        length = static_cast<float>(segments) * kSegmentLength;
        for (int i = 0; i < segments; ++i) {
            GameObject& piece = scene.CreateObject("Road" + std::to_string(i));
            piece.layer = roadLayer;
            piece.transform().setPosition(
                Vector3(0.0f, -0.5f, (static_cast<float>(i) + 0.5f) * kSegmentLength));
            piece.AddComponent<BoxCollider>()->setSize(Vector3(10.0f, 1.0f, kSegmentLength));
        }

        GameObject& player = scene.CreateObject("Player");
        player.layer = playerLayer;
        player.transform().setPosition(Vector3(0.0f, 0.55f, 5.0f));
        player.AddComponent<BoxCollider>()->setSize(Vector3(1.5f, 1.0f, 3.0f));
        auto* body = player.AddComponent<Rigidbody>();
        body->setFreezeRotationX(true);
        body->setFreezeRotationY(true);
        body->setFreezeRotationZ(true);
        driver_ = player.AddComponent<BenchDriver>();
        driver_->startZ = 5.0f;
        driver_->endZ = length - 10.0f;

        for (int i = 0; i < pickups; ++i) {
            int lane = i % kLanes;
            int row = i / kLanes;
            GameObject& p = scene.CreateObject("Pickup");
            p.layer = pickupLayer;
            p.transform().setPosition(
                Vector3((static_cast<float>(lane) - (kLanes - 1) * 0.5f) * kLaneWidth, 1.0f,
                        20.0f + static_cast<float>(row) * kPickupSpacing));
            auto* trigger = p.AddComponent<SphereCollider>();
            trigger->setRadius(0.5f);
            trigger->setIsTrigger(true);
            if (kinematic_) p.AddComponent<Rigidbody>()->setIsKinematic(true);
            auto* bob = p.AddComponent<BenchPickup>();
            bob->phase = static_cast<float>(i % 17) * 0.37f;
        }
        for (int i = 0; i < kWarmUpFrames; ++i)
            engine_.Step(kFrame);
    }

    bool Matches(int pickups, bool kinematic) const {
        return pickups_ == pickups && kinematic_ == kinematic;
    }
    Engine& engine() { return engine_; }
    // Trigger enters the player has heard so far.
    int pickupsHit() const { return driver_->pickupsHit; }

private:
    Engine engine_;
    int pickups_;
    bool kinematic_;
    BenchDriver* driver_ = nullptr;  // lives as long as the engine: the player is never removed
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
}

// Pickups as triggers without bodies: the player's body makes the pairs report.
void BM_PickupFieldFrame(benchmark::State& state) {
    RunFrames(state, false);
}

// The same with a kinematic body on every pickup.
void BM_PickupFieldFrameKinematic(benchmark::State& state) {
    RunFrames(state, true);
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

BENCHMARK(sb::BM_PickupFieldFrame)
    ->ArgName("N")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Complexity(benchmark::oN);
BENCHMARK(sb::BM_PickupFieldFrameKinematic)
    ->ArgName("N")
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.3)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Complexity(benchmark::oN);
BENCHMARK(sb::BM_SpawnAndRemoveContent)
    ->ArgName("pickups")
    ->Arg(0)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.2)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    // The cached field goes before the statics its components were registered in.
    sb::gField.reset();
    benchmark::Shutdown();
    return 0;
}
