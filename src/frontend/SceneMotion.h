#pragma once
// The one number that moves a menu's set piece, `motionFactor`, and the set's opening swing. On
// SceneMotionObject, the name the road world's moving ground looks it up by.
//
// One second after the scene starts (game time; the time scale is put back to 1 first, since a
// menu may be reached from a paused run) the motion cue sounds on SecondSoundBoardObject, the
// factor jumps to kBurst and the two swing parts open within 1/kSwingRate s. From then on the
// factor eases every frame toward kBurst while `moving` is set, else toward kRest (a time
// constant of about 0.3 s).
//
// Contract for readers: 0 unless the scene sets it; at or above 1 full motion, near 0 standstill.
// Readers use it, clamped to [0, 1], as the parameter between their standstill and full-motion
// values (the showroom vehicle also multiplies a distance by it).
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"

namespace sb {

class SceneMotion : public Behaviour {
public:
    static constexpr float kStartDelay = 1.0f;  // game seconds
    static constexpr float kBurst = 1.2f;       // the factor at the burst and while moving
    static constexpr float kRest = 0.0005f;     // the factor settles here while not moving
    static constexpr float kEaseRate = 3.4f;    // per second
    static constexpr float kSwingRate = 9.0f;   // per second: the swing takes 1/9 s
    static constexpr float kPartAFrom = 0.0f;   // local Euler y, degrees
    static constexpr float kPartATo = -105.0f;
    static constexpr float kPartBFrom = 178.0f;
    static constexpr float kPartBTo = 283.0f;

    Handle<Transform> swingPartA;  // scene data
    Handle<Transform> swingPartB;  // scene data
    float motionFactor = 0.0f;
    bool swinging = false;
    float swingStartTime = 0.0f;  // game time
    bool moving = false;          // scene data

    // Start message: starts the opening routine.
    void BeginSceneMotion();
    // Per-frame message: the ease and the swing.
    void SceneMotionUpdate();

private:
    Routine BeginSceneMotionRoutine();
};

}  // namespace sb
