#pragma once
// A scene marker without behaviour; scene data may place it, nothing reads it.
#include "platform/core/Behaviour.h"

namespace sb {

class EmptyComponentA : public Behaviour {};

}  // namespace sb
