// The engine's fixed costs: one frame of an empty scene, the per-object cost of Update messages,
// of routines waiting on game time and of methods invoked at an interval, and the cost of
// building a medium scene from scene-file text.
//
// Timings are real time per engine.Step(1/60 s) (or per scene build); no physics objects take
// part except in the scene-file case.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "BenchMain.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

// The smallest useful per-frame work: a counter, so that what is timed is the dispatch.
class BenchTicker : public Behaviour {
public:
    float waitSeconds = 1.0f;  // period of the waiting routine (game time)
    float firstWait = 0.0f;    // spreads the routines' wake-ups over the period
    int64_t ticks = 0;

    void Tick() { ++ticks; }
    void StartWaiting() { StartCoroutine(Wait()); }
    Routine Wait() {
        co_await WaitForSeconds(firstWait);
        for (;;) {
            ++ticks;
            co_await WaitForSeconds(waitSeconds);
        }
    }
};

SB_REGISTER_COMPONENT(BenchTicker) {
    t.Field("waitSeconds", &BenchTicker::waitSeconds);
    t.Field("firstWait", &BenchTicker::firstWait);
    t.Method("Tick", &BenchTicker::Tick);
}

// The same counter bound to the Update message.
class BenchUpdater : public Behaviour {
public:
    int64_t ticks = 0;
    void Tick() { ++ticks; }
};

SB_REGISTER_COMPONENT(BenchUpdater) {
    t.Update(&BenchUpdater::Tick);
}

namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 120;

EngineOptions QuietEngine() {
    return EngineOptions{.quietLog = true};
}

void Warm(Engine& engine) {
    for (int i = 0; i < kWarmUpFrames; ++i)
        engine.Step(kFrame);
}

void BM_EmptyFrame(benchmark::State& state) {
    Engine engine(QuietEngine());
    Warm(engine);
    for (auto _ : state)
        engine.Step(kFrame);
}

void BM_UpdateBehaviours(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Engine engine(QuietEngine());
    for (int i = 0; i < n; ++i)
        engine.scene().CreateObject("Updater").AddComponent<BenchUpdater>();
    Warm(engine);
    for (auto _ : state)
        engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}

// Routines that wait most of the time: each wakes once a second of game time, the wake-ups
// spread over the second (about n / 60 resume per frame).
void BM_WaitingRoutines(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Engine engine(QuietEngine());
    for (int i = 0; i < n; ++i) {
        auto* t = engine.scene().CreateObject("Waiter").AddComponent<BenchTicker>();
        t->firstWait = static_cast<float>(i) / static_cast<float>(n);
        t->StartWaiting();
    }
    Warm(engine);
    for (auto _ : state)
        engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}

// InvokeRepeating("Tick", 0, 0.02): an interval a little longer than the frame, so a call is
// due in five frames of six.
void BM_InvokeRepeating(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Engine engine(QuietEngine());
    for (int i = 0; i < n; ++i) {
        engine.scene().CreateObject("Invoker").AddComponent<BenchTicker>()->InvokeRepeating(
            "Tick", 0.0f, 0.02f);
    }
    Warm(engine);
    for (auto _ : state)
        engine.Step(kFrame);
    state.SetItemsProcessed(state.iterations() * n);
}

// A medium level: `objects` roots, a third of them with a child; solid boxes, trigger spheres,
// meshes with a material and behaviours with fields, as a road scene would hold.
std::string MediumSceneText(int objects) {
    std::string text = "{\n  \"objects\": [\n";
    for (int i = 0; i < objects; ++i) {
        float z = static_cast<float>(i) * 4.0f;
        switch (i % 3) {
            case 0:
                text += fmt::format(
                    R"(    {{ "name": "Block{}", "layer": "Road", "position": [0, -0.5, {}],
      "components": [ {{ "type": "BoxCollider", "size": [10, 1, 4] }},
                      {{ "type": "MeshFilter", "mesh": "Cube" }},
                      {{ "type": "MeshRenderer", "sharedMaterial": "Road" }} ] }})",
                    i, z);
                break;
            case 1:
                text += fmt::format(
                    R"(    {{ "name": "Coin{}", "layer": "Pickup", "position": [1.5, 1, {}],
      "euler": [0, 45, 0],
      "components": [ {{ "type": "SphereCollider", "radius": 0.5, "isTrigger": true }},
                      {{ "type": "BenchTicker", "waitSeconds": 0.5 }} ] }})",
                    i, z);
                break;
            default:
                text += fmt::format(
                    R"(    {{ "name": "Sign{}", "position": [-4, 0, {}], "scale": [1, 2, 1],
      "components": [ {{ "type": "MeshFilter", "mesh": "Cube" }},
                      {{ "type": "MeshRenderer", "sharedMaterial": "Road" }} ],
      "children": [ {{ "name": "Post", "position": [0, -1, 0],
                       "components": [ {{ "type": "BoxCollider", "size": [0.2, 2, 0.2] }} ] }} ] }})",
                    i, z);
                break;
        }
        text += i + 1 < objects ? ",\n" : "\n";
    }
    text += "  ]\n}\n";
    return text;
}

// Parsing the text and building the objects (outside the scene, as a level load does before it
// swaps the scene); freeing them is not timed.
void BM_LoadSceneText(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Engine engine(QuietEngine());
    const std::string text = MediumSceneText(n);
    size_t built = 0;
    for (auto _ : state) {
        LoadedScene loaded = engine.content().LoadSceneText(text, "bench medium scene");
        built = loaded.objects.size();
        state.PauseTiming();
        loaded.objects.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(built));
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(text.size()));
    state.counters["objects"] = static_cast<double>(built);
}

// The whole swap: build, adopt into the scene (awake, enable: colliders enter the physics world),
// one frame (starts, a physics step), then remove everything in the next frame.
void BM_LoadAdoptAndRemoveScene(benchmark::State& state) {
    const auto n = static_cast<int>(state.range(0));
    Engine engine(QuietEngine());
    const std::string text = MediumSceneText(n);
    for (auto _ : state) {
        LoadedScene loaded = engine.content().LoadSceneText(text, "bench medium scene");
        engine.scene().Adopt(std::move(loaded.objects));
        engine.Step(kFrame);
        std::vector<GameObject*> roots = engine.scene().roots();
        for (GameObject* r : roots)
            engine.scene().Destroy(r);
        engine.Step(kFrame);
    }
    if (engine.scene().objectCount() != 0) state.SkipWithError("objects left in the scene");
    state.SetItemsProcessed(state.iterations() * n);
}

}  // namespace
}  // namespace sb

BENCHMARK(sb::BM_EmptyFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(sb::BM_UpdateBehaviours)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(sb::BM_WaitingRoutines)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(sb::BM_InvokeRepeating)->Arg(1000)->Unit(benchmark::kMicrosecond)->MinTime(0.3);
BENCHMARK(sb::BM_LoadSceneText)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(sb::BM_LoadAdoptAndRemoveScene)->Arg(500)->Unit(benchmark::kMillisecond)->MinTime(0.5);

int main(int argc, char** argv) {
    return sb::RunBenchmarks(argc, argv);
}
