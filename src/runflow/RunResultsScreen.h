#pragma once
// The results screen of a run, on ResultsScreenObject of RunScene. The end of the run starts the
// routine of ShowRunResults on its own behaviour once the run fader has flashed.
//
// This holds the entry that the run uses; the results routine itself (run recorded, achievements
// and missions evaluated, score counted up, coins banked, leaderboard report) comes with the
// results screen's own work. Until then the routine logs and traces that the results were asked
// for, and ends.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace sb {

class RunResultsScreen : public Behaviour {
public:
    // Only creates the results routine; the caller starts it on a component of its choice. It
    // reports no failure.
    Routine ShowRunResults();

private:
    Routine RunResultsRoutine();
};

}  // namespace sb
