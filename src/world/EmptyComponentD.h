#pragma once
// A scene marker without data or behaviour; scene data may place it, nothing reads it.
#include "platform/core/Behaviour.h"

namespace sb {

class EmptyComponentD : public Behaviour {};

}  // namespace sb
