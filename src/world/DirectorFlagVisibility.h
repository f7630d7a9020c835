#pragma once
// Shows its object's renderer and collider while RunDirector::powerUpActive is set and hides them
// when it is cleared. Reads the flag every kTickInterval seconds of game time (invoked by name),
// so a flag switched on and off between two reads goes unseen; nothing is switched before the
// flag first turns on (the scene state stands until then).
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"

namespace sb {

class RunDirector;

class DirectorFlagVisibility : public Behaviour {
public:
    Handle<RunDirector> director;  // the RunDirector of DirectorObject, found at start
    bool shown = false;            // the object was last switched on by this component

    static constexpr float kTickInterval = 0.02f;

    void HideFlagObject();
    void ShowFlagObject();
    // Invoked by name: switches on a change of the flag.
    void Tick();
    // Start message: the lookup and the repeating Tick.
    void InitFlagVisibility();

private:
    void SetShown(bool on);
};

}  // namespace sb
