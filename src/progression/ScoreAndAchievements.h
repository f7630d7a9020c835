#pragma once
// The run's score and the achievements. This declares the bonus term that the vehicle and the
// streak display add to; the score formula and the achievements come with their own issue.
#include "platform/core/Behaviour.h"

namespace sb {

class ScoreAndAchievements : public Behaviour {
public:
    // Bonus points of this run: 50 per coin object, 100/250/500/500 per streak stage 1 to 4.
    int bonusPoints = 0;
};

}  // namespace sb
