/*
 * Finds the results screen among the scene's components by the name of its object; the first match
 * wins.
 */
#include "run/RunEndScreen.h"

#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "shared/Identifiers.h"

namespace sb {

RunEndScreen* RunEndScreen::Find(Scene& scene) {
    for (RunEndScreen* screen : scene.FindObjectsOfType<RunEndScreen>())
        if (screen->gameObject().name == ids::ResultsScreenObject) return screen;
    return nullptr;
}

}  // namespace sb
