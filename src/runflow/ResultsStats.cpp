/*
 * Copies the run's figures into text objects once. It finds the tracker and the player by object
 * name, and each of the two gates its own texts, so one missing leaves the other's shown. The next
 * goal needs the tracker's item list and the saved earned marks, and is therefore reached only
 * through the tracker's branch.
 */
#include "runflow/ResultsStats.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/TextFormat.h"
#include "platform/core/TypeRegistry.h"
#include "platform/prefs/Prefs.h"
#include "progression/AchievementItem.h"
#include "progression/ScoreAndAchievements.h"
#include "run/PlayerRunController.h"
#include "runflow/AchievementPanel.h"
#include "runflow/RunResultsScreen.h"
#include "shared/Identifiers.h"

namespace sb {
namespace {

void Show(const Handle<TextMesh>& text, std::string value) {
    if (text) text->setText(std::move(value));
}

// Gives null for a missing object and for one without the component alike; the caller's warning
// covers both.
template <typename T>
T* FindOn(Scene& scene, std::string_view objectName) {
    GameObject* object = scene.Find(objectName);
    return object ? object->GetComponent<T>() : nullptr;
}

}  // namespace

void ResultsStats::ShowResultsStats() {
    tracker = FindOn<ScoreAndAchievements>(scene(), ids::ScoreTrackerObject);
    player = FindOn<PlayerRunController>(scene(), ids::PlayerObject);
    if (tracker) {
        Show(multiplierText,
             std::string(ids::CountPrefix) + TextFormat::ToString(tracker->scoreMultiplier));
        // A distance of 1234.9 is shown as 1234 followed by the suffix.
        Show(distanceText, TextFormat::ToString(Mathf::FloorToInt(tracker->distance)) +
                               std::string(ids::UnitSuffix));
        // The score is a float that may pass the 32-bit range in a long run.
        Show(scoreText, TextFormat::ToString(RunResultsScreen::FloorToInt64(tracker->score)));
        ShowNextGoal();
    } else {
        log().Warning("{}: no ScoreAndAchievements on {}; the run's figures are not shown",
                      gameObject().name, ids::ScoreTrackerObject);
    }
    if (player) {
        Show(coinsText, TextFormat::ToString(player->coins));
    } else {
        log().Warning("{}: no PlayerRunController on {}; the coins are not shown",
                      gameObject().name, ids::PlayerObject);
    }
}

// Requires a tracker: the handle is used without a test, so call it only after the lookup
// succeeded.
void ResultsStats::ShowNextGoal() {
    for (const Handle<GameObject>& object : tracker->achievementItems) {
        const AchievementItem* item = object ? object->GetComponent<AchievementItem>() : nullptr;
        if (!item) continue;  // an entry without an item cannot be the next goal
        // A nonzero value counts as earned. With stored values 1, 0, 0 the second item is shown
        // and the search ends there, so the list order decides the next goal.
        if (prefs().GetInt(item->prefKey) != 0) continue;
        // The item's plain icon is used because earned items were passed over above.
        if (nextAchievementPanel) AchievementPanel::Show(*nextAchievementPanel, *item, item->icon);
        return;
    }
    // Every achievement is earned: the panel stays as the scene made it.
}

SB_REGISTER_COMPONENT(ResultsStats) {
    using R = ResultsStats;
    t.Field("scoreText", &R::scoreText);
    t.Field("distanceText", &R::distanceText);
    t.Field("coinsText", &R::coinsText);
    t.Field("multiplierText", &R::multiplierText);
    t.Field("nextAchievementPanel", &R::nextAchievementPanel);
    t.Field("tracker", &R::tracker);
    t.Field("player", &R::player);
    t.Start(&R::ShowResultsStats);
}

}  // namespace sb
