#include "platform/core/WallClock.h"

namespace sb {

WallClock::~WallClock() = default;

}  // namespace sb
