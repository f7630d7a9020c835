#pragma once
// The engine reaching into the game: broken.
#include "run/Player.h"
