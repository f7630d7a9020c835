/*
 * Adds the real time at the current frame's start to a fixed date.
 */
#include "platform/core/RunningWallClock.h"

#include "platform/core/Time.h"

namespace sb {

DateTime RunningWallClock::Now() const {
    return start_ + TimeSpan::FromSeconds(time_.frameStartRealtime());
}

}  // namespace sb
