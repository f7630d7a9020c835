/*
 * Sends every cue through PlayOnce, which holds the mute test, to one AudioSource on the same
 * object. The select cue also changes that source's pitch, and the per-frame update brings the
 * pitch back.
 */
#include "frontend/MenuSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/content/AssetTraits.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"

namespace sb {

AudioSource* MenuSounds::Source() const {
    return GetComponent<AudioSource>();
}

void MenuSounds::PlayOnce(const std::shared_ptr<AudioClip>& clip) {
    if (!soundOn) return;
    if (AudioSource* source = Source()) source->PlayOneShot(clip);
}

void MenuSounds::PlaySelect() {
    PlayOnce(selectClip);
    // The pitch is raised after the play, so from rest the selects start at 1.0, 1.008 and 1.016
    // as long as they follow closely.
    lastSelectTime = time().time();
    if (AudioSource* source = Source()) source->setPitch(source->pitch() + kSelectPitchStep);
}

void MenuSounds::PlayPurchase() {
    PlayOnce(purchaseClip);
}

void MenuSounds::PlayConsumablePurchase() {
    PlayOnce(consumablePurchaseClip);
}

void MenuSounds::PlayCarouselTouch() {
    PlayOnce(carouselTouchClip);
}

void MenuSounds::InitMenuSounds() {
    // Any value but 1 leaves soundOn alone; it is not switched off here.
    if (PrefAccess(prefs()).GetInt(keys::SoundEnabled) == 1) soundOn = true;
}

void MenuSounds::MenuPitchResetUpdate() {
    // The zero test keeps the scene's own pitch until the first select. After a select at 2.0 s
    // the reset starts once the time is past 2.1 s.
    if (lastSelectTime == 0.0f || !(lastSelectTime + kSelectWindow < time().time())) return;
    if (AudioSource* source = Source()) source->setPitch(kRestPitch);
}

SB_REGISTER_COMPONENT(MenuSounds) {
    using B = MenuSounds;
    t.Field("selectClip", &B::selectClip);
    t.Field("purchaseClip", &B::purchaseClip);
    t.Field("consumablePurchaseClip", &B::consumablePurchaseClip);
    t.Field("carouselTouchClip", &B::carouselTouchClip);
    t.Field("lastSelectTime", &B::lastSelectTime);
    t.Field("soundOn", &B::soundOn);
    t.Start(&B::InitMenuSounds);
    t.Update(&B::MenuPitchResetUpdate);
    t.Method("PlaySelect", &B::PlaySelect);
    t.Method("PlayPurchase", &B::PlayPurchase);
    t.Method("PlayConsumablePurchase", &B::PlayConsumablePurchase);
    t.Method("PlayCarouselTouch", &B::PlayCarouselTouch);
}

}  // namespace sb
