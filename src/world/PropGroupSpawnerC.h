#pragma once
// PropGroupSpawnerB under a second name: scene data names both, and they act alike in every
// respect (the fields, the draw of 0..10, the 0.3 s marker wait, the placement and the removal).
#include "world/PropGroupSpawnerB.h"

namespace sb {

class PropGroupSpawnerC : public PropGroupSpawnerB {};

}  // namespace sb
