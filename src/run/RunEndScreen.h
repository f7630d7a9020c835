#pragma once
// The screen the end of a run hands over to: RunResultsScreen (a folder above the run) implements
// it, so the player run starts the results without an include of the results screen. The routine
// is created by the screen and hosted by the caller (the player run), as before.
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace sb {

class Scene;

class RunEndScreen : public Behaviour {
public:
    // Only creates the results routine; the caller starts it.
    virtual Routine ShowRunResults() = 0;

    // The active screen on the object named ResultsScreenObject (the instance is named like its
    // host: take the one that carries the screen); null when there is none.
    static RunEndScreen* Find(Scene& scene);
};

}  // namespace sb
