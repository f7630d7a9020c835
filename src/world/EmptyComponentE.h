#pragma once
// A scene marker without data; it answers the start message and does nothing there.
#include "platform/core/Behaviour.h"

namespace sb {

class EmptyComponentE : public Behaviour {
public:
    // Start message: empty.
    void StartEmpty() {}
};

}  // namespace sb
