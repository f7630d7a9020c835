#pragma once
// A scene marker without behaviour; scene data may place it, nothing reads it.
#include "platform/core/Behaviour.h"

namespace sb {

class EmptyComponentC : public Behaviour {};

}  // namespace sb
