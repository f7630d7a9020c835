/*
 * Shows one tutorial hint at a time from two constant tables. A step row sets up the text, pointer
 * and icon once, in ApplyStep, and names a kind; the matching kind row then drives HintsUpdate
 * each frame until its duration has passed. Both sides share hintKind and hintStartTime, so a new
 * step replaces the hint in progress. PlaceHintElements has to run before the first step, because
 * it records the home positions from which offsets and targets are measured. Step 20 alone waits
 * after showing its text and then ends the tutorial.
 */
#include "world/TutorialHints.h"

#include <array>
#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Vector2.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/TextMesh.h"
#include "shared/Identifiers.h"

namespace sb {

namespace {

using Extras = TutorialHints::Step::Extras;

// Text scales of the steps and of kind 3's growth.
constexpr float kSmallText = 0.035f;
constexpr float kLargeText = 0.041f;
constexpr float kGrownText = 0.05f;
constexpr float kFinalText = 0.03f;
constexpr float kPointerFade = 0.8f;  // the pointer fades to at most this

// Pointer angles about y: the arrow points towards -x at 0, +z at 90, +x at 180, -z at 270.
constexpr Vector3 kTowardsMinusX{0, 0, 0};
constexpr Vector3 kTowardsPlusZ{0, 90, 0};
constexpr Vector3 kTowardsPlusX{0, 180, 0};
constexpr Vector3 kTowardsMinusZ{0, 270, 0};

// The columns follow the field order of Step. The ids have gaps, so a row is found by its id and
// not by its index. In the text offset column `{}` leaves the text where it is, while `Vector3{}`
// is a set offset of zero and puts it back at textHome.
const std::array<TutorialHints::Step, 13> kSteps{{
    {1, 1, {}, Vector3{}, Extras::AsIs, {}, {}, 1},
    {2, 2, kLargeText, Vector3{0, 0, 0.6f}, Extras::Pointer, kTowardsMinusZ, {0, 0, 0.4f}, 2},
    {3, 3, kSmallText, Vector3{}, Extras::HideBoth, {}, {}, 0},
    {4, 1, {}, Vector3{}, Extras::AsIs, {}, {}, 13},
    {5, 5, kLargeText, Vector3{0, 0, 0.6f}, Extras::Pointer, kTowardsMinusZ, {0, 0, 0.4f}, 3},
    {6, 6, kSmallText, Vector3{0, 0, 0.1f}, Extras::Pointer, kTowardsPlusZ, {}, 4},
    {7, 7, kLargeText, Vector3{0, 0, 0.1f}, Extras::Pointer, kTowardsPlusZ, {}, 5},
    {8, 13, kLargeText, Vector3{-0.1f, 0, 0}, Extras::Pointer, kTowardsPlusX, {-0.1f, 0, 0.1f}, 6},
    {9, 11, kLargeText, Vector3{0.1f, 0, 0}, Extras::Pointer, kTowardsMinusX, {0.1f, 0, 0}, 7},
    {10, 10, {}, {}, Extras::ShowIcon, {}, {}, 8},
    {15, 12, kLargeText, Vector3{-0.1f, 0, 0}, Extras::Pointer, kTowardsPlusX, {-0.1f, 0, 0}, 7},
    {16, 5, kLargeText, Vector3{0, 0, 0.6f}, Extras::Pointer, kTowardsMinusZ, {0, 0, 0.4f}, 9},
    {20, 1, kFinalText, Vector3{}, Extras::HideBoth, {}, {}, 14},
}};

// Builds a kind that eases and fades text and pointer together and hides the pointer at the end;
// the text ease of 0.75 and the duration of 3 s stay at their defaults.
TutorialHints::Kind PointerKind(int kind, Vector3 text, float textRate, Vector3 pointer,
                                float pointerRate) {
    TutorialHints::Kind k;
    k.kind = kind;
    k.textTarget = text;
    k.textRate = textRate;
    k.movesPointer = true;
    k.pointerTarget = pointer;
    k.pointerRate = pointerRate;
    k.endHidesPointer = true;
    return k;
}

// Each kind named in kSteps needs a row here or a mapping in FindKind. Without one, a step would
// still set up its elements, but HintsUpdate would return early and neither animate nor end the
// hint.
const std::array<TutorialHints::Kind, 10> kKinds = [] {
    TutorialHints::Kind one;
    one.kind = 1;
    one.textTarget = {0, 0, 0.3f};
    TutorialHints::Kind three;
    three.kind = 3;
    three.textTarget = {0, 0, 0.2f};
    three.textEase = 0.8f;
    three.textRate = 2.75f;
    three.duration = 2.0f;
    three.growsText = true;
    three.endTextScale = kSmallText;
    TutorialHints::Kind six = PointerKind(6, {0, 0, 0.6f}, 1.5f, {0, 0, 0.3f}, 1.0f);
    six.endTextScale = kSmallText;
    TutorialHints::Kind ten;
    ten.kind = 10;
    ten.textTarget = {0, 0, 0.2f};
    ten.textRate = 0.75f;
    ten.duration = 5.0f;
    ten.rocksIcon = true;
    ten.endHidesIcon = true;
    return std::array<TutorialHints::Kind, 10>{{
        one,
        PointerKind(2, {0, 0, 0.2f}, 2.5f, {0, 0, 0.2f}, 2.0f),
        three,
        PointerKind(5, {0, 0, 0.2f}, 1.5f, {0, 0, 0.2f}, 1.0f),
        six,
        PointerKind(7, {0, 0, 0.6f}, 2.5f, {0, 0, 0.3f}, 2.0f),
        ten,
        PointerKind(11, {-0.1f, 0, 0}, 2.5f, {-0.1f, 0, 0}, 2.0f),
        PointerKind(12, {0.1f, 0, 0}, 2.5f, {0.1f, 0, 0}, 2.0f),
        PointerKind(13, {0.1f, 0, 0}, 1.5f, {0.1f, 0, 0.1f}, 1.0f),
    }};
}();

}  // namespace

// The result points into the constant table, so callers never own it. Ids in the gaps, such as 11
// to 14, give null.
const TutorialHints::Step* TutorialHints::FindStep(int stepId) {
    for (const Step& step : kSteps) {
        if (step.id == stepId) return &step;
    }
    return nullptr;
}

// Gives null for 0, which is how HintsUpdate knows that no hint is running.
const TutorialHints::Kind* TutorialHints::FindKind(int kind) {
    if (kind == 8 || kind == 9) kind = 7;  // should scene data ever set them
    for (const Kind& k : kKinds) {
        if (k.kind == kind) return &k;
    }
    return nullptr;
}

Camera* TutorialHints::HintCamera() {
    return gameObject().GetComponent<Camera>();
}

Renderer* TutorialHints::RendererOf(const Handle<Transform>& element) const {
    Transform* t = element.get();
    return t ? t->GetComponent<Renderer>() : nullptr;
}

// An element without a transform, renderer or material is skipped, so callers need no checks of
// their own.
void TutorialHints::SetFade(const Handle<Transform>& element, std::string_view property,
                            float value) const {
    if (Renderer* renderer = RendererOf(element)) {
        if (auto material = renderer->material()) material->SetFloat(property, value);
    }
}

void TutorialHints::SetRendererEnabled(const Handle<Transform>& element, bool on) const {
    if (Renderer* renderer = RendererOf(element)) renderer->setEnabled(on);
}

// Covers a share of the remaining distance each frame, so the element slows down as it nears the
// target: at 60 frames a second an ease of 0.75 moves it 1.25 % of what is left.
void TutorialHints::EaseTo(Transform& element, const Vector3& target, float ease) const {
    element.setLocalPosition(
        Vector3::Lerp(element.localPosition(), target, time().deltaTime() * ease));
}

void TutorialHints::PlaceHintElements() {
    Camera* camera = HintCamera();
    if (!camera) {
        log().Error("{}: no camera on the hints object; the hints stay where the scene puts them",
                    gameObject().path());
        return;
    }
    struct Placement {
        Handle<Transform>* element;
        Vector3 viewport;
    };
    // The first two numbers are fractions of the view, so {0, 1} is the top left corner and {1, 0}
    // the bottom right; the third is the depth.
    for (const Placement& p :
         {Placement{&topLeftAnchor, {0, 1, 0.5f}}, Placement{&bottomRightAnchor, {1, 0, 0.5f}},
          Placement{&topRightAnchor, {1, 1, 1}}, Placement{&hintText, {0, 0.5f, 0.5f}},
          Placement{&hintPointer, {0, 0.5f, 0.7f}}, Placement{&rockingIcon, {0, 0.5f, 0.7f}}}) {
        if (Transform* t = p.element->get()) {
            t->setLocalPosition(camera->ViewportToWorldPoint(p.viewport));
        }
    }
    // The homes are taken after the placement above, since each step offset and kind target is
    // added to them. When the camera is missing, the early return leaves them as they were.
    if (Transform* t = hintText.get()) textHome = t->localPosition();
    if (Transform* t = hintPointer.get()) pointerHome = t->localPosition();

    // The controller tests the run's touches against these points; they are not refreshed if
    // the screen changes later. Sent by name: the controller lives in a folder above this one.
    struct Marker {
        const Handle<Transform>* marker;
        ids::Id method;
    };
    // A missing marker or controller skips only its own message; the other points are still sent.
    for (const Marker& m :
         {Marker{&pauseCornerMarker, ids::SetPauseCornerPointMethod},
          Marker{&boostTopLeftMarker, ids::SetBoostButtonTopLeftMethod},
          Marker{&boostBottomRightMarker, ids::SetBoostButtonBottomRightMethod}}) {
        const Transform* marker = m.marker->get();
        GameObject* controller = scene().Find(ids::SceneControllerObject);
        if (!marker || !controller) continue;
        const Vector3 screen = camera->WorldToScreenPoint(marker->position());
        controller->SendMessage(m.method, Vector2{screen.x, screen.y});
    }
}

void TutorialHints::HintsUpdate() {
    // This runs before the hint check, so the camera follows its source even when no hint is
    // active. A source that is gone counts as off.
    if (Camera* camera = HintCamera()) {
        const Behaviour* source = visibilitySource.get();
        const bool sourceOn = source && source->enabled();
        if (camera->enabled() != sourceOn) camera->setEnabled(sourceOn);
    }

    const Kind* kind = FindKind(hintKind);
    if (!kind) return;  // 0 and unknown kinds leave every element as it is
    const float t = time().time() - hintStartTime;
    if (Transform* text = hintText.get()) {
        EaseTo(*text, textHome + kind->textTarget, kind->textEase);
        if (kind->growsText) {
            // The hint's age in seconds is the blend factor, so after half a second the scale is
            // 0.0425.
            const float s = Mathf::Lerp(kSmallText, kGrownText, t);
            text->setLocalScale({s, s, s});
        }
    }
    // The rate changes how fast the curve is read: at a rate of 2.5, a hint of 3 s runs through
    // the curve up to 7.5.
    SetFade(hintText, ids::FloatPropertyB, fadeCurve.Evaluate(t * kind->textRate));
    if (kind->movesPointer) {
        if (Transform* pointer = hintPointer.get()) {
            EaseTo(*pointer, pointerHome + kind->pointerTarget, 0.75f);
        }
        SetFade(hintPointer, ids::FloatPropertyA,
                kPointerFade * fadeCurve.Evaluate(t * kind->pointerRate));
    }
    if (kind->rocksIcon) {
        if (Transform* icon = rockingIcon.get()) {
            // The angles are set outright each frame, so any tilt of the icon about x or z is
            // replaced by 0.
            icon->setLocalEulerAngles({0, swingCurve.Evaluate(t * 1.5f), 0});
        }
        SetFade(rockingIcon, ids::FloatPropertyA, fadeCurve.Evaluate(t * 0.75f));
    }

    // The elements have already been moved and faded for this frame when the end is tested.
    // Clearing hintKind below makes the end actions run once, since the next update finds no kind.
    if (t <= kind->duration) return;
    hintKind = 0;
    if (kind->endHidesPointer) SetRendererEnabled(hintPointer, false);
    if (kind->endHidesIcon) SetRendererEnabled(rockingIcon, false);
    // Kind 3 leaves the text grown. Steps without a scale of their own, such as step 4, would
    // otherwise inherit that size.
    if (kind->endTextScale) {
        if (Transform* text = hintText.get()) {
            const float s = *kind->endTextScale;
            text->setLocalScale({s, s, s});
        }
    }
}

// Restarting the clock here makes the new kind animate from zero, even in the middle of another
// hint. The end actions of the interrupted kind then do not run, so whatever it showed or scaled
// stays unless this step sets it.
void TutorialHints::ApplyStep(const Step& step, int text) {
    hintKind = step.kind;
    hintStartTime = time().time();
    if (Transform* t = hintText.get()) {
        if (auto* mesh = t->GetComponent<TextMesh>()) {
            // Text numbers start at 1 and the array at 0, so text 1 reads entry 0. The caller must
            // replace a table value of 0 first, because 0 - 1 would become a huge index.
            mesh->setText(std::string(ids::HintTexts[static_cast<size_t>(text - 1)]));
        }
        if (step.textScale) t->setLocalScale({*step.textScale, *step.textScale, *step.textScale});
        if (step.textOffset) t->setLocalPosition(textHome + *step.textOffset);
    }
    switch (step.extras) {
        case Extras::Pointer:
            // The pointer starts at the step's offset and HintsUpdate then eases it to the kind's
            // target: in step 2 it goes from 0.4 to 0.2 along z, the way the arrow points. The
            // icon is not touched.
            SetRendererEnabled(hintPointer, true);
            if (Transform* pointer = hintPointer.get()) {
                pointer->setLocalEulerAngles(step.pointerAngles);
                pointer->setLocalPosition(pointerHome + step.pointerOffset);
            }
            break;
        case Extras::HideBoth:
            SetRendererEnabled(rockingIcon, false);
            SetRendererEnabled(hintPointer, false);
            break;
        case Extras::ShowIcon:
            SetRendererEnabled(rockingIcon, true);
            break;
        case Extras::AsIs:
            break;
    }
    trace().Event("hint", {{"step", step.id}, {"hintKind", step.kind}, {"text", text}});
}

// Step 20's own animation lasts 3 s and is over by now, but a hint begun during the wait is cut
// off here. ApplyStep never enables the text renderer again.
void TutorialHints::EndTutorial() {
    hintKind = 0;
    SetRendererEnabled(rockingIcon, false);
    SetRendererEnabled(hintText, false);
    SetRendererEnabled(hintPointer, false);
}

// The routine gets a handle and not `this`, because it runs on the caller's component and may
// outlive this object.
Routine TutorialHints::ShowTutorialStep(int stepId) {
    return TutorialStepRoutine(Handle<TutorialHints>(this), stepId);
}

Routine TutorialHints::TutorialStepRoutine(Handle<TutorialHints> hints, int stepId) {
    const Step* step = FindStep(stepId);
    TutorialHints* self = hints.get();
    if (!step || !self) co_return;
    // Step 3 praises with one of three texts, equally likely.
    const int text = step->text != 0 ? step->text : 9 + self->random().Range(1, 4);
    self->ApplyStep(*step, text);
    if (stepId != 20) co_return;
    // This object may be gone when the wait ends, so `self` must not be used past this point; the
    // handle is read again instead.
    co_await WaitForSeconds(kStep20CleanUpDelay);
    // After this the text renderer stays off for the rest of the scene.
    if (TutorialHints* alive = hints.get()) alive->EndTutorial();
}

SB_REGISTER_COMPONENT(TutorialHints) {
    t.Field("topLeftAnchor", &TutorialHints::topLeftAnchor);
    t.Field("topRightAnchor", &TutorialHints::topRightAnchor);
    t.Field("bottomRightAnchor", &TutorialHints::bottomRightAnchor);
    t.Field("pauseCornerMarker", &TutorialHints::pauseCornerMarker);
    t.Field("boostTopLeftMarker", &TutorialHints::boostTopLeftMarker);
    t.Field("boostBottomRightMarker", &TutorialHints::boostBottomRightMarker);
    t.Field("hintText", &TutorialHints::hintText);
    t.Field("rockingIcon", &TutorialHints::rockingIcon);
    t.Field("hintPointer", &TutorialHints::hintPointer);
    t.Field("visibilitySource", &TutorialHints::visibilitySource);
    t.Field("fadeCurve", &TutorialHints::fadeCurve);
    t.Field("swingCurve", &TutorialHints::swingCurve);
    t.Field("hintKind", &TutorialHints::hintKind);
    t.Field("hintStartTime", &TutorialHints::hintStartTime);
    t.Field("textHome", &TutorialHints::textHome);
    t.Field("pointerHome", &TutorialHints::pointerHome);
    t.Start(&TutorialHints::PlaceHintElements);
    t.Update(&TutorialHints::HintsUpdate);
}

}  // namespace sb
