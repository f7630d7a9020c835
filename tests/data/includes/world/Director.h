#pragma once
// An upward include between game folders: broken.
#include "run/Player.h"
