#pragma once
// A road object that flashes when the follower over the vehicle passes through it while the
// vehicle ducks (objects named AlwaysFlashName flash on any pass): its material takes the flash
// shader with its own texture, fades out over 0.25 s by the shader's opacity float, and the
// object is removed 1 s after the flash.
//
// Clock: game time. Contacts: trigger enter only; a second contact while fading is ignored.
#include <memory>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace sb {

class Collider;
class Texture;

class HitFlash : public Behaviour {
public:
    std::shared_ptr<Texture> savedTexture;  // the material's texture, taken at the flash
    std::string flashShader;                // scene data: shader name given at the flash
    bool fading = false;                    // the fade runs
    float fadeStartTime = 0.0f;             // game time of the flash

    static constexpr float kFadeRate = 4.0f;  // opacity lost per second
    static constexpr float kLifetime = 1.0f;  // seconds from the flash to the removal

    // Per-frame message: the fade.
    void FlashFadeUpdate();
    // Trigger enter: returns HitFlashRoutine.
    Routine HitFlashContact(Collider& other);

private:
    Routine HitFlashRoutine(Collider& other);

    bool warned_ = false;
};

}  // namespace sb
