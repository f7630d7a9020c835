#pragma once
// Burns a prop away in two seconds: for one second its material's FloatPropertyD rises from 1 to
// 10 (the burnable shader's glow); then its material takes the burn shader, two or three of the
// director's debris pieces are thrown within 2 units around it, and for one more second the burn
// shader's FloatPropertyF falls from 1 to 0 (its opacity). Then it removes its object's parent
// (the prop's own root) and its object.
//
// Added by GrowingProp to what it touches. Clock: game time. Without DirectorObject no debris is
// thrown; the burn runs all the same.
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace sb {

class MaterialBurn : public Behaviour {
public:
    Handle<GameObject> debrisPrefab;  // the director's debrisPrefab, taken at the start
    float burnStartTime = 0.0f;       // game time at which the current phase began
    int burnPhase = 0;                // 0 before the start, 1 the rise, 2 the fall

    static constexpr float kPhaseLength = 1.0f;   // seconds of game time
    static constexpr float kDebrisSpread = 2.0f;  // units around the object, in x and z

    // Per frame: the material value of the current phase.
    void BurnUpdate();
    // Start message: returns BurnRoutine.
    Routine StartBurn();

private:
    Routine BurnRoutine();
};

}  // namespace sb
