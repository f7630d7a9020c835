#pragma once
// The shop's turntable preview of the selected vehicle: the load (model from the vehicle table,
// pose, slow drive animation, the preview material starting invisible, the preview layer) and
// the per-frame fade of its material value FloatPropertyA. The shop keeps the state (the preview
// body, the turntable, the preview shader and the fade state) and calls these each time.
//
// Fade states: 0 idle, 1 fading in (to exactly 1 once past 0.98), 2 fading out (the whole
// preview instance is removed once below 0.05). Time is game time.
#include <string_view>

namespace sb {

class Component;
class Transform;

class VehiclePreview {
public:
    static constexpr int kIdle = 0;
    static constexpr int kFadingIn = 1;
    static constexpr int kFadingOut = 2;
    static constexpr int kPreviewLayer = 18;

    // Loads the vehicle of the saved SelectedVehicleIndex at `shop`'s position and rotation under
    // `turntable` and returns its VehicleModelChild (the preview body), or null when the stored
    // index is outside 0..15 (nothing is loaded then) or the model is missing.
    static Transform* Load(Component& shop, Transform& turntable, std::string_view previewShader);
    // One frame of the fade of `previewBody` (null: nothing); returns the new fade state.
    static int FadeStep(Component& shop, Transform* previewBody, int fadeState);
};

}  // namespace sb
