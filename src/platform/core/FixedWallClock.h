#pragma once
// A wall clock that shows what a test sets: it stands still until Set or Advance.
#include "platform/core/WallClock.h"

namespace sb {

class FixedWallClock final : public WallClock {
public:
    explicit FixedWallClock(DateTime now = DateTime()) : now_(now) {}

    DateTime Now() const override { return now_; }
    void Set(DateTime now) { now_ = now; }
    void Advance(TimeSpan span) { now_ += span; }

private:
    DateTime now_;
};

}  // namespace sb
