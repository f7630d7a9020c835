#pragma once
// Letterboxes the camera of its own object on device generations 13 and 14 (the engine's values
// of the models with the tall 4-inch screen), where the menu's 3D set would otherwise stretch:
// the view shrinks to a band and the backdrop camera (BackdropCameraObject, optional) fills the
// rest. Every other generation keeps the full screen.
#include "platform/core/Behaviour.h"
#include "platform/core/Geometry.h"

namespace sb {

class LetterboxCamera : public Behaviour {
public:
    static constexpr int kGenerationA = 13;
    static constexpr int kGenerationB = 14;
    // The letterboxed view, in normalised viewport units.
    static constexpr Rect kBand{0.0f, 0.1f, 1.0f, 0.745f};

    // Start message.
    void ApplyLetterbox();
};

}  // namespace sb
