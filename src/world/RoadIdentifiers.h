#pragma once
// Road identifiers that the game's code compares and that are not yet in the shared table
// (progression/Identifiers.h); same style, same namespace, to be merged into it.
#include "progression/Identifiers.h"

namespace sb::ids {

// The physics layer of road pieces and everything placed on them (content settings "layers").
inline constexpr Id RoadLayer = "Road";

}  // namespace sb::ids
