// The game's own costs on its real content: a frame of RunScene while the road bot drives, and
// building one road piece from the road spawn point prefab.
//
// A frame is what the headless runner does per frame with --bot: the bot's look at the road, then
// engine.Step(1/60 s). The scene is loaded once and warmed up for 60 s of game time with the bot
// driving; the repetitions keep driving it. The counters tell what the frames were: `objects` in
// the scene, `crashed` 1 when the run had ended before the timing began (the vehicle stands still
// and the frame is cheaper than a drive), `distance` reached.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>

#include "BenchMain.h"
#include "platform/content/Content.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/core/Transform.h"
#include "platform/prefs/Prefs.h"
#include "run/PlayerRunController.h"
#include "run/RoadBot.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"
#include "world/RoadChainBuilder.h"
#include "world/RunDirector.h"

namespace sb {
namespace {

constexpr double kFrame = 1.0 / 60.0;
constexpr int kWarmUpFrames = 60 * 60;  // 60 s of game time

struct BotRun {
    BotRun() : engine(EngineOptions{.quietLog = true}) {
        engine.prefs().SetInt(keys::RunIntroStep, 6);  // a normal run, not the intro lessons
        if (!engine.Start(ids::RunScene)) return;
        for (int i = 0; i < kWarmUpFrames; ++i)
            Frame();
        started = true;
    }
    void Frame() {
        bot.BeforeFrame(engine);
        engine.Step(kFrame);
    }
    Engine engine;
    RoadBot bot;
    bool started = false;
};

// Built once and kept across the repetitions (the warm-up takes longer than the timing).
std::unique_ptr<BotRun> gRun;

void BM_RunSceneBotFrame(benchmark::State& state) {
    if (!gRun) gRun = std::make_unique<BotRun>();
    BotRun* run = gRun.get();
    if (!run->started) {
        state.SkipWithError("RunScene could not be loaded");
        return;
    }
    GameObject* player = run->engine.scene().Find(ids::PlayerObject);
    auto* controller = player ? player->GetComponent<PlayerRunController>() : nullptr;
    const bool crashedBefore = controller && controller->crashed;
    for (auto _ : state)
        run->Frame();
    state.counters["objects"] = static_cast<double>(run->engine.scene().objectCount());
    state.counters["crashed"] = crashedBefore ? 1.0 : 0.0;
    state.counters["distance"] = controller ? controller->distance : 0.0;
    state.counters["swipes"] = run->bot.swipes();
}

// The pieces a spawn point can build, chosen through the director's counters as a run would.
enum PieceKind { kStraight, kLeftTurn, kRightTurn, kJunction };

void SetUpChoice(RunDirector& d, Engine& engine, PieceKind kind) {
    d.stretchAStartDue = d.stretchAActive = d.stretchBStartDue = d.stretchBActive = false;
    d.introRun = false;
    d.turnRunTurns = 0;
    d.longPiecesDue = 0;
    d.coursePiecesLeft = 0;
    d.zoneActive = false;
    d.leftTurnCount = d.rightTurnCount = 0;
    switch (kind) {
        case kStraight:
            d.straightCount = 0;  // too few straights for a turn
            break;
        case kLeftTurn:
            d.straightCount = 9;  // nine straights force a turn, left first
            break;
        case kRightTurn:
            d.straightCount = 9;
            d.leftTurnCount = 2;
            break;
        case kJunction: {
            d.straightCount = 6;
            auto scripted = std::make_unique<ScriptedRandom>();
            scripted->QueueInt(8);  // the plain choice's junction
            engine.random().SetSource(std::move(scripted));
            break;
        }
    }
}

constexpr const char* kBuildScene = R"({
  "objects": [
    {"name": "PlayerObject", "position": [-500, 0, 0]},
    {"name": "DirectorObject", "components": [{"type": "RunDirector"}]}
  ]
})";

// RoadChainBuilder::BuildNextPiece on a fresh spawn point: the piece prefab copied with its
// children and colliders, the next spawn point(s) placed, the counters updated. Only the build is
// timed; the spawn point's copy before it and the removal of everything built after it are not.
void BM_BuildRoadPiece(benchmark::State& state) {
    Engine engine(EngineOptions{.quietLog = true});
    LoadedScene loaded = engine.content().LoadSceneText(kBuildScene, "bench build scene");
    engine.scene().Adopt(std::move(loaded.objects));
    Scene& scene = engine.scene();
    auto* director = scene.Find(ids::DirectorObject)->GetComponent<RunDirector>();
    GameObject* spawnPrefab = engine.content().Prefab("RoadSpawnPoint");
    if (!director || !spawnPrefab) {
        state.SkipWithError("the road spawn point prefab or the director is missing");
        return;
    }
    const auto kind = static_cast<PieceKind>(state.range(0));
    const size_t rootsBefore = scene.roots().size();
    const size_t objectsBefore = scene.objectCount();
    size_t built = 0;
    for (auto _ : state) {
        SetUpChoice(*director, engine, kind);
        GameObject& point =
            scene.Instantiate(*spawnPrefab, Vector3(0, 0, 0), Quaternion::identity());
        auto* builder = point.GetComponent<RoadChainBuilder>();
        builder->director = director;
        builder->spawnPointPrefab = &spawnPrefab->transform();
        const auto begin = std::chrono::steady_clock::now();
        builder->BuildNextPiece();
        const std::chrono::duration<double> cost = std::chrono::steady_clock::now() - begin;
        state.SetIterationTime(cost.count());
        built = scene.objectCount() - objectsBefore;
        const std::vector<GameObject*> roots(scene.roots().begin() + rootsBefore,
                                             scene.roots().end());
        for (GameObject* root : roots)
            scene.Destroy(root);
        scene.ProcessRemovals();
    }
    state.counters["objectsBuilt"] = static_cast<double>(built);
}

}  // namespace
}  // namespace sb

BENCHMARK(sb::BM_RunSceneBotFrame)->Unit(benchmark::kMicrosecond)->MinTime(0.5);
BENCHMARK(sb::BM_BuildRoadPiece)
    ->ArgName("piece")
    ->Arg(sb::kStraight)
    ->Arg(sb::kLeftTurn)
    ->Arg(sb::kRightTurn)
    ->Arg(sb::kJunction)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(0.3);

int main(int argc, char** argv) {
    // The cached run goes before the statics its components were registered in.
    return sb::RunBenchmarks(argc, argv, nullptr, [] { sb::gRun.reset(); });
}
