#pragma once
// A small run scene for the progression tests: PlayerObject with its controller, the score
// tracker on ScoreTrackerObject with 31 plain item objects ("Item0".."Item30"), the run recorder
// on RunRecorderObject and a fixed wall clock. No frame is stepped: the tests call the
// components' messages themselves, so the player never moves.
#include <memory>
#include <string>

#include "TestEngine.h"
#include "platform/core/FixedWallClock.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "progression/RunRecorder.h"
#include "progression/ScoreAndAchievements.h"
#include "run/PlayerRunController.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"

namespace sb::test {

// 2030-06-15 12:00:00, a plain local date.
inline DateTime RunWorldNoon() {
    return *DateTime::FromParts(2030, 6, 15, 12);
}

struct RunWorld {
    std::unique_ptr<Engine> engine = MakeEngine(SB_CONTENT_DIR);
    FixedWallClock* clock = nullptr;
    PlayerRunController* player = nullptr;
    ScoreAndAchievements* tracker = nullptr;
    RunRecorder* recorder = nullptr;

    RunWorld() {
        auto fixed = std::make_unique<FixedWallClock>(RunWorldNoon());
        clock = fixed.get();
        engine->SetClock(std::move(fixed));
        Scene& scene = engine->scene();
        player =
            scene.CreateObject(std::string(ids::PlayerObject)).AddComponent<PlayerRunController>();
        AddTracker();
        recorder =
            scene.CreateObject(std::string(ids::RunRecorderObject)).AddComponent<RunRecorder>();
    }

    // The next run: a new tracker answers to ScoreTrackerObject (the old one is renamed, as if
    // its scene had gone) and the player's run values start again.
    void NextRun() {
        tracker->gameObject().name = "PreviousScoreTracker";
        AddTracker();
        player->distance = 0.0f;
        player->coins = player->coinPickups = player->powerUpPickups = 0;
    }

    void AddTracker() {
        Scene& scene = engine->scene();
        GameObject& trackerObject = scene.CreateObject(std::string(ids::ScoreTrackerObject));
        tracker = trackerObject.AddComponent<ScoreAndAchievements>();
        tracker->player = player;
        for (int item = 0; item < ScoreAndAchievements::kAchievementCount; ++item) {
            GameObject& object =
                scene.CreateObject("Item" + std::to_string(item), &trackerObject.transform());
            tracker->achievementItems.emplace_back(&object);
        }
    }

    PrefAccess prefs() { return PrefAccess(engine->prefs()); }
    // The names of the items granted this run, in grant order.
    std::vector<std::string> Earned() const {
        std::vector<std::string> names;
        for (const auto& item : tracker->earnedThisRun)
            names.push_back(item ? item->name : "-");
        return names;
    }
};

}  // namespace sb::test
