#pragma once
// SDL outside the desktop backend: broken. The downward include below is allowed.
#include <SDL.h>

#include "platform/core/Engine.h"
#include "world/Director.h"
