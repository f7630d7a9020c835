#pragma once
// The prefabs of a scene's screens A and B, on SceneDataObject; the scene controller makes an
// instance of one when it opens that screen. Scene data only: no behaviour of its own.
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Transform.h"

namespace sb {

class SceneDataHolder : public Behaviour {
public:
    Handle<Transform> screenPrefabA;  // scene data: content of screen A
    Handle<Transform> screenPrefabB;  // scene data: content of screen B
};

}  // namespace sb
