#pragma once
// The "run so far" panel of the pause screen (PauseScreen, made under PauseCameraObject at each
// pause, so its start reads the run at that moment): the tracker's score, distance and
// multiplier, the player's coins and the first achievement not yet earned as the next goal.
// Written once at start, never refreshed.
//
// Needs ScoreTrackerObject and PlayerObject (RunScene): without the tracker its texts and the
// next goal stay as the scene made them, without the player the coins text does. A text left
// unset is skipped. Score and distance are rounded down; all numbers are plain decimals.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"
#include "platform/render/TextMesh.h"

namespace sb {

class PlayerRunController;
class ScoreAndAchievements;

class ResultsStats : public Behaviour {
public:
    // Scene data, in declaration order.
    Handle<TextMesh> scoreText;
    Handle<TextMesh> distanceText;  // followed by UnitSuffix
    Handle<TextMesh> coinsText;
    Handle<TextMesh> multiplierText;  // CountPrefix, then the multiplier of the run
    // Parent of AchievementTitleChild, AchievementDescriptionChild and AchievementIconChild.
    Handle<Transform> nextAchievementPanel;
    // Found at start.
    Handle<ScoreAndAchievements> tracker;
    Handle<PlayerRunController> player;

    // Start message.
    void ShowResultsStats();

private:
    void ShowNextGoal();
};

}  // namespace sb
