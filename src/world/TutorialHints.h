#pragma once
// The tutorial hint overlay on HintsObject, drawn by the object's own camera (the hint camera),
// which draws only the hints' layer. One hint at a time: a 3D text, optionally with the arrow
// pointer or the rocking icon, eased into place and faded by `fadeCurve` through the elements'
// own materials (text: FloatPropertyB; pointer and icon: FloatPropertyA) for 2, 3 or 5 s of game
// time. Hints are asked for by step id (ShowTutorialStep) by the director's intro routine and by
// hint starters on road tiles.
//
// At start-up the elements are placed at fixed viewport points of the hint camera (their local
// positions are set to world points, so they are root objects or sit under parents at the
// identity), and the three markers' screen points (pixels, origin bottom left, y up) go to the
// scene controller: the pause corner and the boost button's corners, measured once.
//
// Clock: game time (Time::time), so a paused run (time scale 0.0001) freezes the hints.
#include <optional>
#include <string_view>

#include "platform/animation/AnimationCurve.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Handle.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/core/Vector3.h"

namespace sb {

class Camera;
class Renderer;

class TutorialHints : public Behaviour {
public:
    // One row of the step table: what a step sets before its kind animates.
    struct Step {
        int id = 0;
        int kind = 0;
        std::optional<float> textScale;     // unset: left as it is
        std::optional<Vector3> textOffset;  // from textHome; unset: left where it is
        enum class Extras { AsIs, Pointer, HideBoth, ShowIcon } extras = Extras::AsIs;
        Vector3 pointerAngles;  // with Extras::Pointer
        Vector3 pointerOffset;  // from pointerHome, with Extras::Pointer
        int text = 0;           // 1..14 (HintText1..14); 0 for step 3's random pick
    };
    // One row of the animation kinds. Kinds 8 and 9 animate as 7.
    struct Kind {
        int kind = 0;
        Vector3 textTarget;      // from textHome
        float textEase = 0.75f;  // per second of Time::deltaTime
        float textRate = 1.0f;   // time factor of the text's fade
        bool movesPointer = false;
        Vector3 pointerTarget;  // from pointerHome
        float pointerRate = 1.0f;
        float duration = 3.0f;   // seconds; the kind ends on the first frame after
        bool growsText = false;  // kind 3: scale 0.035 to 0.05 over its first second
        bool rocksIcon = false;  // kind 10: the icon instead of the pointer
        bool endHidesPointer = false;
        bool endHidesIcon = false;
        std::optional<float> endTextScale;
    };

    // Fields in declaration order; the first twelve are scene data.
    Handle<Transform> topLeftAnchor;
    Handle<Transform> topRightAnchor;
    Handle<Transform> bottomRightAnchor;
    Handle<Transform> pauseCornerMarker;
    Handle<Transform> boostTopLeftMarker;
    Handle<Transform> boostBottomRightMarker;
    Handle<Transform> hintText;     // its object carries a TextMesh and a renderer
    Handle<Transform> rockingIcon;  // with a renderer; step 10's icon
    Handle<Transform> hintPointer;  // with a renderer; the arrow
    // The hint camera is enabled exactly while this behaviour is (the run camera: the hints go
    // when the results turn it off).
    Handle<Behaviour> visibilitySource;
    AnimationCurve fadeCurve;    // fade value by scaled seconds
    AnimationCurve swingCurve;   // the icon's angle about y, degrees by scaled seconds
    int hintKind = 0;            // 0: no animation
    float hintStartTime = 0.0f;  // game time the current kind began
    Vector3 textHome;
    Vector3 pointerHome;

    static constexpr float kStep20CleanUpDelay = 3.5f;  // seconds of game time

    // Start message: places the elements and hands the scene controller its three points.
    void PlaceHintElements();
    // Per-frame message: the hint camera follows visibilitySource, then the current kind runs.
    void HintsUpdate();
    // The routine that shows step `stepId`, not started: the caller starts it on its own
    // component. All but step 20 finish inside that start; step 20 cleans up 3.5 s later if its
    // host still exists. A step id outside the table does nothing.
    Routine ShowTutorialStep(int stepId);

    // The tables, for the tests and the trace.
    static const Step* FindStep(int stepId);
    static const Kind* FindKind(int kind);

private:
    static Routine TutorialStepRoutine(Handle<TutorialHints> hints, int stepId);
    void ApplyStep(const Step& step, int text);
    void EndTutorial();
    Camera* HintCamera();
    Renderer* RendererOf(const Handle<Transform>& element) const;
    void SetFade(const Handle<Transform>& element, std::string_view property, float value) const;
    void SetRendererEnabled(const Handle<Transform>& element, bool on) const;
    void EaseTo(Transform& element, const Vector3& target, float ease) const;
};

}  // namespace sb
