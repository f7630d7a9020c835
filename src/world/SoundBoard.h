#pragma once
// Plays the game's sound effects: one operation per cue, each playing its clip once (a one-shot)
// on the AudioSource of the board's own object while the switch `soundOn` is set. Callers decide
// when a cue sounds; the board owns two small rules: the rising pitch of a pickup chain, and the
// jump, landing and knockdown clips chosen by the selected vehicle.
//
// A scene may hold several boards, each with its own source, clips and switch: the one on
// MainCameraObject (most callers), the one on SecondSoundBoardObject, and the ones the vehicle
// takes from its scene data (its own cues; the pickup chain). The pitch lives on the source, so a
// raised chain pitch applies to every cue of that board while it lasts; the platform clamps it to
// [-3, 3].
//
// Times are game time (Time::time), so the chain's 0.6 s window stretches with the time scale.
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/core/Behaviour.h"

namespace sb {

class AudioSource;

class SoundBoard : public Behaviour {
public:
    // Clips, all scene data; the three active clips below are replaced by SetupClips for the
    // vehicles of groups A, B and C.
    std::shared_ptr<AudioClip> spareCueAClip;
    std::shared_ptr<AudioClip> crashClip;
    std::shared_ptr<AudioClip> turnClip;
    std::shared_ptr<AudioClip> streakBonusClip;
    std::shared_ptr<AudioClip> streakResetClip;
    std::shared_ptr<AudioClip> powerUpPickupClip;
    std::shared_ptr<AudioClip> respawnDropClip;
    std::shared_ptr<AudioClip> resultsRowClip;
    std::shared_ptr<AudioClip> spareCueBClip;
    std::shared_ptr<AudioClip> triggerCueClip;
    std::shared_ptr<AudioClip> bodyImpactClip;
    std::shared_ptr<AudioClip> coinClip;
    std::shared_ptr<AudioClip> sceneMotionCueClip;
    std::shared_ptr<AudioClip> knockdownClip;  // active knockdown clip
    std::shared_ptr<AudioClip> jumpClip;       // active jump clip
    std::shared_ptr<AudioClip> landingClip;    // active landing clip
    std::shared_ptr<AudioClip> pickupChainClip;
    std::shared_ptr<AudioClip> jumpClipA;
    std::shared_ptr<AudioClip> jumpClipB;
    std::shared_ptr<AudioClip> jumpClipC;
    std::shared_ptr<AudioClip> landingClipA;
    std::shared_ptr<AudioClip> landingClipB;
    std::shared_ptr<AudioClip> landingClipC;
    std::shared_ptr<AudioClip> knockdownClipA;
    std::shared_ptr<AudioClip> knockdownClipB;
    std::shared_ptr<AudioClip> knockdownClipC;
    std::shared_ptr<AudioClip> spareCueCClip;
    std::shared_ptr<AudioClip> reviveClip;
    std::shared_ptr<AudioClip> buttonTapClip;
    std::shared_ptr<AudioClip> rewardIconArriveClip;
    std::shared_ptr<AudioClip> menuButtonClip;
    std::shared_ptr<AudioClip> rewardBannerClip;
    // The sound switch: every cue is silent while it is clear. Written by the run director, the
    // results screen, the main menu and the sound switch action.
    bool soundOn = false;
    // Game time of the last PlayPickupChain; 0 before the first.
    float lastChainTime = 0.0f;

    static constexpr float kChainPitchStep = 0.085f;  // pitch added by each chain pickup
    static constexpr float kChainWindow = 0.6f;       // seconds after the last pickup
    static constexpr float kRestPitch = 1.0f;

    // Cues that sound only while OverlayCameraObject exists with its camera enabled.
    void PlayRewardBanner();
    void PlayMenuButton();
    void PlayRewardIconArrive();
    // Plain cues.
    void PlayRevive();
    void PlaySpareCueC();
    void PlayCoin();
    void PlayBodyImpact();
    void PlaySceneMotionCue();
    // Plays at the source's current pitch, then raises it by kChainPitchStep; the time stamp and
    // the pitch step happen also while the sound is off.
    void PlayPickupChain();
    void PlayResultsRow();
    void PlayTriggerCue();
    void PlaySpareCueB();
    void PlayStreakBonus();
    void PlayStreakReset();
    void PlayTurn();
    void PlayRespawnDrop();
    void PlayPowerUpPickup();
    void PlayCrash();
    void PlaySpareCueA();
    void PlayKnockdown();
    void PlayButtonTap();
    void PlayLanding();
    void PlayJump();
    // Per-frame message: more than kChainWindow after the last chain pickup the pitch is set back
    // to 1 (every frame, until the next pickup).
    void PitchResetUpdate();
    // Start message: picks the active jump, landing and knockdown clips by the saved vehicle and,
    // in every level but RunScene, switches the sound on when SoundEnabled is 1. Never clears
    // `soundOn`.
    void SetupClips();

private:
    AudioSource* Source() const;
    void PlayClip(const std::shared_ptr<AudioClip>& clip);
    void PlayGated(const std::shared_ptr<AudioClip>& clip);
};

}  // namespace sb
