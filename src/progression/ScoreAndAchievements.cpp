#include "progression/ScoreAndAchievements.h"

#include "platform/core/TypeRegistry.h"

namespace sb {

SB_REGISTER_COMPONENT(ScoreAndAchievements) {
    t.Field("bonusPoints", &ScoreAndAchievements::bonusPoints);
}

}  // namespace sb
