#include "runflow/RunResultsScreen.h"

#include "platform/core/Log.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

Routine RunResultsScreen::ShowRunResults() {
    return RunResultsRoutine();
}

Routine RunResultsScreen::RunResultsRoutine() {
    log().Info("run results shown");
    trace().Event("run-results");
    co_return;
}

SB_REGISTER_COMPONENT(RunResultsScreen) {
    t.Method("ShowRunResults", &RunResultsScreen::ShowRunResults);
}

}  // namespace sb
