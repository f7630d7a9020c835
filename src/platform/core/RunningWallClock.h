#pragma once
// A wall clock that starts at a set local date and time and runs on with the engine's real time
// (the sum of real frame times), so a run that starts at a chosen moment reads the same dates on
// every machine and every day (the runner's --now). It reads the moment its frame began: the
// whole first frame sees the start itself.
#include "platform/core/WallClock.h"

namespace sb {

class Time;

class RunningWallClock final : public WallClock {
public:
    // `time` is the engine's; it outlives the clock, which the same engine owns.
    RunningWallClock(DateTime start, const Time& time) : start_(start), time_(time) {}

    // The start plus the real time run before the current frame.
    DateTime Now() const override;

private:
    DateTime start_;
    const Time& time_;
};

}  // namespace sb
