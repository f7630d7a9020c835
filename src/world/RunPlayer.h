#pragma once
// What the folders below the run read of the player's run: the forward speed, the distance and the
// per-run counters. PlayerRunController (on PlayerObject) is the one implementation; the director,
// the road builder, the score and the run recorder find it with GetComponent<RunPlayer>() and keep
// a Handle<RunPlayer>, so they need no include of the run's own headers.
//
// Units are the run's own: speed in world units per second, distance in half world units.
#include "platform/core/Behaviour.h"

namespace sb {

class RunPlayer : public Behaviour {
public:
    struct Counters {
        float speed = 0.0f;
        float distance = 0.0f;
        int coins = 0;
        int coinPickups = 0;
        int powerUpPickups = 0;
        int bestPickupsInPowerUp = 0;
        int jumps = 0;
        int shieldPickups = 0;
        int revives = 0;
        int pickupsWhileCrashed = 0;
    };

    // The values as they stand now.
    virtual Counters ReadCounters() const = 0;
    // The vehicle has crashed and not been revived.
    virtual bool Crashed() const = 0;
    // The intro runs keep the run at one distance and speed (the director, every tick).
    virtual void HoldIntroForm(float distance, float speed) = 0;
};

}  // namespace sb
