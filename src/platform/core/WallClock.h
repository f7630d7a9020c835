#pragma once
// The calendar clock the game reads for dates (daily rewards, the board clock): owned by the
// engine (Engine::clock()), replaced in tests by a FixedWallClock. It is not the game-time clock
// (Time), which frames advance.
#include "platform/core/DateTime.h"

namespace sb {

class WallClock {
public:
    virtual ~WallClock();
    // The current local date and time.
    virtual DateTime Now() const = 0;
};

}  // namespace sb
