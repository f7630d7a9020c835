/*
 * Plays sound cues as one-shots on the audio source of its own object. Each cue method hands its
 * clip to PlayClip, which is silent while `soundOn` is false; three of them go through PlayGated,
 * which also wants an enabled overlay camera. At start SetupClips copies the jump, landing and
 * knockdown clips of the saved vehicle's group into the fields those cues read. PlayPickupChain
 * and the per-frame PitchResetUpdate share `lastChainTime` and the source's pitch: one adds a step
 * per pickup, the other restores it.
 */
#include "world/SoundBoard.h"

#include <algorithm>
#include <array>

#include "platform/audio/AudioSource.h"
#include "platform/content/AssetTraits.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

namespace {

// Vehicle indexes (SelectedVehicleIndex) by clip group; 14 and 15 belong to none.
constexpr std::array kGroupA{1, 5, 6, 11, 13};
constexpr std::array kGroupB{0, 2, 3, 9, 12};
// The three groups hold 0 to 13 once each, so the order of the tests in SetupClips does not
// matter.
constexpr std::array kGroupC{4, 7, 8, 10};

// A template because the groups differ in length: five entries in A and B, four in C.
template <size_t N>
bool InGroup(const std::array<int, N>& group, int vehicle) {
    return std::find(group.begin(), group.end(), vehicle) != group.end();
}

}  // namespace

// Null when the object has no AudioSource; each caller tests for that and skips its sound or pitch
// change.
AudioSource* SoundBoard::Source() const {
    return GetComponent<AudioSource>();
}

void SoundBoard::PlayClip(const std::shared_ptr<AudioClip>& clip) {
    if (!soundOn) return;
    // A one-shot leaves what the source already plays running, so cues overlap. An empty clip
    // plays nothing.
    if (AudioSource* source = Source()) source->PlayOneShot(clip);
}

// A cue asked for while the overlay camera is missing or disabled is dropped, not held back for
// later.
void SoundBoard::PlayGated(const std::shared_ptr<AudioClip>& clip) {
    // Looked up at every call: the overlay camera comes and goes with the menus.
    GameObject* overlay = scene().Find(ids::OverlayCameraObject);
    if (!overlay) return;
    Camera* camera = overlay->GetComponent<Camera>();
    if (!camera || !camera->enabled()) return;
    PlayClip(clip);
}

void SoundBoard::PlayRewardBanner() {
    PlayGated(rewardBannerClip);
}
void SoundBoard::PlayMenuButton() {
    PlayGated(menuButtonClip);
}
void SoundBoard::PlayRewardIconArrive() {
    PlayGated(rewardIconArriveClip);
}
// From here on the cues skip the camera test and depend on `soundOn` alone.
void SoundBoard::PlayRevive() {
    PlayClip(reviveClip);
}
void SoundBoard::PlaySpareCueC() {
    PlayClip(spareCueCClip);
}
void SoundBoard::PlayCoin() {
    PlayClip(coinClip);
}
void SoundBoard::PlayBodyImpact() {
    PlayClip(bodyImpactClip);
}
void SoundBoard::PlaySceneMotionCue() {
    PlayClip(sceneMotionCueClip);
}

// The clip starts before the pitch changes: after a reset the first pickup starts at kRestPitch,
// the second at kRestPitch + kChainPitchStep and the third one step further, if each follows
// within kChainWindow. Time and pitch move on even while `soundOn` is false, so sound switched on
// in mid-chain joins at the pitch reached.
void SoundBoard::PlayPickupChain() {
    PlayClip(pickupChainClip);
    lastChainTime = time().time();
    if (AudioSource* source = Source()) source->setPitch(source->pitch() + kChainPitchStep);
}

void SoundBoard::PlayResultsRow() {
    PlayClip(resultsRowClip);
}
void SoundBoard::PlayTriggerCue() {
    PlayClip(triggerCueClip);
}
void SoundBoard::PlaySpareCueB() {
    PlayClip(spareCueBClip);
}
void SoundBoard::PlayStreakBonus() {
    PlayClip(streakBonusClip);
}
void SoundBoard::PlayStreakReset() {
    PlayClip(streakResetClip);
}
void SoundBoard::PlayTurn() {
    PlayClip(turnClip);
}
void SoundBoard::PlayRespawnDrop() {
    PlayClip(respawnDropClip);
}
void SoundBoard::PlayPowerUpPickup() {
    PlayClip(powerUpPickupClip);
}
void SoundBoard::PlayCrash() {
    PlayClip(crashClip);
}
void SoundBoard::PlaySpareCueA() {
    PlayClip(spareCueAClip);
}
// Knockdown, landing and jump read the fields that SetupClips fills by vehicle group; before it
// has run they play the scene's active clips.
void SoundBoard::PlayKnockdown() {
    PlayClip(knockdownClip);
}
void SoundBoard::PlayButtonTap() {
    PlayClip(buttonTapClip);
}
void SoundBoard::PlayLanding() {
    PlayClip(landingClip);
}
void SoundBoard::PlayJump() {
    PlayClip(jumpClip);
}

// Zero in `lastChainTime` means no pickup so far, and the source's pitch is left alone. A pickup
// at 12.0 s keeps the raised pitch until the time passes 12.0 + kChainWindow, and a further pickup
// moves that limit. The time is not cleared afterwards, so kRestPitch is written again every frame
// and overrides a pitch that other code sets on this source.
void SoundBoard::PitchResetUpdate() {
    if (lastChainTime == 0.0f || !(time().time() > lastChainTime + kChainWindow)) return;
    if (AudioSource* source = Source()) source->setPitch(kRestPitch);
}

// Reads the vehicle once, at start, so a selection saved later does not change this board's clips.
// Vehicle 7, for example, fails the tests for A and B, matches C and gets the three C clips.
void SoundBoard::SetupClips() {
    // `this->` is needed: the local variable is already in scope in its own initialiser and hides
    // the member function of the same name.
    PrefAccess prefs(this->prefs());
    // The stored value as it is: an index outside every group keeps the scene's active clips.
    const int vehicle = prefs.GetInt(keys::SelectedVehicleIndex);
    if (InGroup(kGroupA, vehicle)) {
        // Copied without a test for empty: a group clip that is not set silences its cue instead
        // of falling back to the scene's active clip.
        jumpClip = jumpClipA;
        landingClip = landingClipA;
        knockdownClip = knockdownClipA;
    } else if (InGroup(kGroupB, vehicle)) {
        jumpClip = jumpClipB;
        landingClip = landingClipB;
        knockdownClip = knockdownClipB;
    } else if (InGroup(kGroupC, vehicle)) {
        jumpClip = jumpClipC;
        landingClip = landingClipC;
        knockdownClip = knockdownClipC;
    }
    // Outside the run the menus' boards have nobody else to switch them on (the run director
    // does it in RunScene), so the saved setting does it here.
    if (scene().loadedLevelName() != ids::RunScene && prefs.GetInt(keys::SoundEnabled) == 1) {
        // This method only ever switches sound on; a saved value other than 1 leaves `soundOn` as
        // it was.
        soundOn = true;
    }
}

SB_REGISTER_COMPONENT(SoundBoard) {
    t.Field("spareCueAClip", &SoundBoard::spareCueAClip);
    t.Field("crashClip", &SoundBoard::crashClip);
    t.Field("turnClip", &SoundBoard::turnClip);
    t.Field("streakBonusClip", &SoundBoard::streakBonusClip);
    t.Field("streakResetClip", &SoundBoard::streakResetClip);
    t.Field("powerUpPickupClip", &SoundBoard::powerUpPickupClip);
    t.Field("respawnDropClip", &SoundBoard::respawnDropClip);
    t.Field("resultsRowClip", &SoundBoard::resultsRowClip);
    t.Field("spareCueBClip", &SoundBoard::spareCueBClip);
    t.Field("triggerCueClip", &SoundBoard::triggerCueClip);
    t.Field("bodyImpactClip", &SoundBoard::bodyImpactClip);
    t.Field("coinClip", &SoundBoard::coinClip);
    t.Field("sceneMotionCueClip", &SoundBoard::sceneMotionCueClip);
    t.Field("knockdownClip", &SoundBoard::knockdownClip);
    t.Field("jumpClip", &SoundBoard::jumpClip);
    t.Field("landingClip", &SoundBoard::landingClip);
    t.Field("pickupChainClip", &SoundBoard::pickupChainClip);
    // The nine clips by group are only sources for SetupClips; no cue method plays them directly.
    t.Field("jumpClipA", &SoundBoard::jumpClipA);
    t.Field("jumpClipB", &SoundBoard::jumpClipB);
    t.Field("jumpClipC", &SoundBoard::jumpClipC);
    t.Field("landingClipA", &SoundBoard::landingClipA);
    t.Field("landingClipB", &SoundBoard::landingClipB);
    t.Field("landingClipC", &SoundBoard::landingClipC);
    t.Field("knockdownClipA", &SoundBoard::knockdownClipA);
    t.Field("knockdownClipB", &SoundBoard::knockdownClipB);
    t.Field("knockdownClipC", &SoundBoard::knockdownClipC);
    t.Field("spareCueCClip", &SoundBoard::spareCueCClip);
    t.Field("reviveClip", &SoundBoard::reviveClip);
    t.Field("buttonTapClip", &SoundBoard::buttonTapClip);
    t.Field("rewardIconArriveClip", &SoundBoard::rewardIconArriveClip);
    t.Field("menuButtonClip", &SoundBoard::menuButtonClip);
    t.Field("rewardBannerClip", &SoundBoard::rewardBannerClip);
    t.Field("soundOn", &SoundBoard::soundOn);
    t.Field("lastChainTime", &SoundBoard::lastChainTime);
    t.Start(&SoundBoard::SetupClips);
    t.Update(&SoundBoard::PitchResetUpdate);
    // The names are plain strings, so renaming a method leaves its string behind; the two have to
    // be changed together. A new cue needs its own row here to be registered.
    t.Method("PlayRewardBanner", &SoundBoard::PlayRewardBanner);
    t.Method("PlayMenuButton", &SoundBoard::PlayMenuButton);
    t.Method("PlayRewardIconArrive", &SoundBoard::PlayRewardIconArrive);
    t.Method("PlayRevive", &SoundBoard::PlayRevive);
    t.Method("PlaySpareCueC", &SoundBoard::PlaySpareCueC);
    t.Method("PlayCoin", &SoundBoard::PlayCoin);
    t.Method("PlayBodyImpact", &SoundBoard::PlayBodyImpact);
    t.Method("PlaySceneMotionCue", &SoundBoard::PlaySceneMotionCue);
    t.Method("PlayPickupChain", &SoundBoard::PlayPickupChain);
    t.Method("PlayResultsRow", &SoundBoard::PlayResultsRow);
    t.Method("PlayTriggerCue", &SoundBoard::PlayTriggerCue);
    t.Method("PlaySpareCueB", &SoundBoard::PlaySpareCueB);
    t.Method("PlayStreakBonus", &SoundBoard::PlayStreakBonus);
    t.Method("PlayStreakReset", &SoundBoard::PlayStreakReset);
    t.Method("PlayTurn", &SoundBoard::PlayTurn);
    t.Method("PlayRespawnDrop", &SoundBoard::PlayRespawnDrop);
    t.Method("PlayPowerUpPickup", &SoundBoard::PlayPowerUpPickup);
    t.Method("PlayCrash", &SoundBoard::PlayCrash);
    t.Method("PlaySpareCueA", &SoundBoard::PlaySpareCueA);
    t.Method("PlayKnockdown", &SoundBoard::PlayKnockdown);
    t.Method("PlayButtonTap", &SoundBoard::PlayButtonTap);
    t.Method("PlayLanding", &SoundBoard::PlayLanding);
    t.Method("PlayJump", &SoundBoard::PlayJump);
}

}  // namespace sb
