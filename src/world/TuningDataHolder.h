#pragma once
// A holder of tuning values in the run scene: a label, the player object and two values. Nothing
// reads them; the player object is looked up at start.
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"

namespace sb {

class TuningDataHolder : public Behaviour {
public:
    std::string tuningLabel;
    Handle<GameObject> playerObject;  // PlayerObject, found at start
    float tuningValueA = 0.1f;
    float tuningValueB = 0.5f;

    TuningDataHolder();
    // Start message.
    void InitTuningData();
};

}  // namespace sb
