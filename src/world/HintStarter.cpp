#include "world/HintStarter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"
#include "shared/Identifiers.h"
#include "world/TutorialHints.h"

namespace sb {

namespace {
// The one step with a wait: its clean-up must outlive the starter, so it runs on the hints.
constexpr int kClosingStep = 20;
}  // namespace

void HintStarter::StartHint() {
    GameObject* object = scene().Find(ids::HintsObject);
    TutorialHints* hints = object ? object->GetComponent<TutorialHints>() : nullptr;
    if (!hints) {
        log().Error("{}: no {} with TutorialHints; hint step {} is not shown", gameObject().path(),
                    ids::HintsObject, stepId);
    } else if (stepId == kClosingStep) {
        hints->StartCoroutine(hints->ShowTutorialStep(stepId));
    } else {
        StartCoroutine(hints->ShowTutorialStep(stepId));
    }
    scene().Destroy(&gameObject());
}

SB_REGISTER_COMPONENT(HintStarter) {
    t.Field("stepId", &HintStarter::stepId);
    t.Start(&HintStarter::StartHint);
}

}  // namespace sb
