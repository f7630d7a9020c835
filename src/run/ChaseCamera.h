#pragma once
// The run camera on MainCameraObject: follows the vehicle along the road. The player run keeps a
// reference to it from the start of a run; its following, the crash shot and the slow-motion ease
// come with the camera's own issue.
#include "platform/core/Behaviour.h"

namespace sb {

class ChaseCamera : public Behaviour {};

}  // namespace sb
