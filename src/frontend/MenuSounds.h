#pragma once
// The shop's sound cues, on MainCameraObject: four one-shots on the object's own AudioSource,
// silent unless `soundOn`. `soundOn` is decided once at scene start (SoundEnabled 1 switches it
// on; otherwise the scene's value stays), so a later change of the setting does not reach these
// cues in the same scene.
//
// The select cue climbs: every PlaySelect plays at the source's current pitch and then raises it
// by kSelectPitchStep (also while silent); once more than kSelectWindow passes without one, the
// pitch is set back to 1 every frame. The other cues play at whatever pitch the source has.
//
// Times are game time (Time::time).
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace sb {

class AudioSource;

class MenuSounds : public Behaviour {
public:
    static constexpr float kSelectPitchStep = 0.008f;
    static constexpr float kSelectWindow = 0.1f;  // seconds
    static constexpr float kRestPitch = 1.0f;

    // Scene data.
    std::shared_ptr<AudioClip> selectClip;
    std::shared_ptr<AudioClip> purchaseClip;
    std::shared_ptr<AudioClip> consumablePurchaseClip;
    std::shared_ptr<AudioClip> carouselTouchClip;
    float lastSelectTime = 0.0f;  // game time of the last PlaySelect; 0 before the first
    bool soundOn = false;         // scene data, switched on at start by the setting

    // Cues.
    void PlaySelect();
    void PlayPurchase();
    void PlayConsumablePurchase();
    void PlayCarouselTouch();
    // Start message.
    void InitMenuSounds();
    // Per-frame message: the pitch reset.
    void MenuPitchResetUpdate();

private:
    AudioSource* Source() const;
    void PlayOnce(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace sb
