#pragma once
// The machine's local time (time zone and daylight saving as the system has them), to the
// millisecond.
#include "platform/core/WallClock.h"

namespace sb {

class SystemWallClock final : public WallClock {
public:
    DateTime Now() const override;
};

}  // namespace sb
