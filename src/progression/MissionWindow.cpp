/*
 * Decides whether the daily mission is open: at exactly 12 hours it is still closed, one tick
 * later open.
 */
#include "progression/MissionWindow.h"

#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

bool MissionWindow::DailyOpen(std::optional<DateTime> reference, DateTime now) {
    return reference && now - *reference > kDailyOpensAfter;
}

bool MissionWindow::DailyOpen(const PrefAccess& prefs, DateTime now) {
    return DailyOpen(prefs.GetDate(keys::DailyMissionsDate), now);
}

}  // namespace sb
