/*
 * Turns a meter value into a growing bar, a moving mark and a stream of particles, and turns a
 * full meter into the next streak stage. The update empties a full meter first and hands over to
 * the streak display, then derives everything it draws from the one fill fraction. Popups are
 * separate: their spawn methods copy a template at the meter's place and do not touch the value.
 * Links are checked and reported once at start, so later methods skip missing ones silently.
 */
#include "run/StreakMeter.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "run/StreakBonusDisplay.h"
#include "run/StreakMeterParticle.h"
#include "shared/Identifiers.h"

namespace sb {

void StreakMeter::SpawnMeterPopup1() {
    SpawnPopup(popupPrefab1);
}

void StreakMeter::SpawnMeterPopup2() {
    SpawnPopup(popupPrefab2);
}

void StreakMeter::SpawnMeterPopup3() {
    SpawnPopup(popupPrefab3);
}

void StreakMeter::SpawnPopup(const Handle<Transform>& popupTemplate) {
    // Popups appear only in layout classes 2 and 3; in others the call does nothing.
    if (layoutClass != 2 && layoutClass != 3) return;
    Transform* original = popupTemplate.get();
    if (!original) return;  // reported at start
    GameObject& copy =
        scene().Instantiate(original->gameObject(), transform().position(), transform().rotation());
    lastPopup = &copy.transform();
    copy.SetActive(true);
}

// At stage 4 the stage stays as it is but is shown again, so each further full meter pays the
// stage 4 bonus once more. Without a display the meter is still emptied.
void StreakMeter::AdvanceStreakStage() {
    meter = 0;
    StreakBonusDisplay* display = streakDisplay.get();
    if (!display) return;
    // A stage above 4 (bad scene data) is not raised further; the display pays nothing for it.
    if (display->stage < 4) display->stage += 1;
    StartCoroutine(display->ShowStreakStage());
}

void StreakMeter::InitStreakMeter() {
    if (GameObject* display = scene().Find(ids::StreakDisplayObject))
        streakDisplay = display->GetComponent<StreakBonusDisplay>();
    if (GameObject* parent = scene().Find(ids::ParticleParentObject))
        particleParent = &parent->transform();
    // Holds the first particle back for at least 0.3 s after the start.
    nextParticleTime = time().time() + 0.3f;

    const std::string where = gameObject().path();
    if (!streakDisplay)
        log().Warning("{}: no StreakBonusDisplay on {}; overflows raise no stage", where,
                      ids::StreakDisplayObject);
    if (!particleParent)
        log().Warning("{}: no {}; the meter makes no particles", where, ids::ParticleParentObject);
    if (!particlePrefab)
        log().Warning("{}: no particlePrefab; the meter makes no particles", where);
    if (!popupPrefab1 || !popupPrefab2 || !popupPrefab3)
        log().Warning("{}: a popup template is missing; its pickups show no popup", where);
    if (!bar || !marker) log().Warning("{}: no bar or fill mark; the meter shows nothing", where);
}

void StreakMeter::StreakMeterUpdate() {
    // The overflow comes first, so a meter pushed past 100 shows empty in this frame.
    if (meter >= kFull) {
        // The surplus is dropped: a meter at 115 restarts at 0, not at 15.
        meter = 0;
        AdvanceStreakStage();
    }
    const float fill = static_cast<float>(meter) * 0.01f;
    // Falls as the meter fills: at 40 it is 1.08 - 0.85 × 0.4 = 0.74.
    particleLimit = Mathf::Lerp(1.08f, 0.23f, fill);

    const float now = time().time();
    if (meter > kParticleFloor && now > nextParticleTime) {
        // A new random gap is drawn for each particle, so they do not appear in a steady beat.
        nextParticleTime = now + random().Range(0.8f, 1.5f);
        SpawnParticle();
    }

    if (Transform* b = bar.get())
        b->setLocalScale(Vector3(kBarWidth, 1.0f, Mathf::Lerp(0.0f, kBarLength, fill)));
    // The mark uses the same fraction as the bar, so the two stay in step; x and y are kept.
    if (Transform* m = marker.get()) {
        Vector3 local = m->localPosition();
        local.z = Mathf::Lerp(kEmptyZ, kFullZ, fill);
        m->setLocalPosition(local);
    }
}

void StreakMeter::SpawnParticle() {
    Transform* original = particlePrefab.get();
    Transform* parent = particleParent.get();
    if (!original || !parent) return;
    GameObject& copy =
        scene().Instantiate(original->gameObject(), transform().position(), transform().rotation());
    lastParticle = &copy.transform();
    copy.transform().SetParent(parent);
    // The owner is set before the copy is activated below, so it is in place when the particle
    // becomes active.
    if (auto* particle = copy.GetComponent<StreakMeterParticle>()) particle->owner = this;
    copy.SetActive(true);
}

SB_REGISTER_COMPONENT(StreakMeter) {
    using M = StreakMeter;
    t.Field("popupPrefab1", &M::popupPrefab1);
    t.Field("popupPrefab3", &M::popupPrefab3);
    t.Field("popupPrefab2", &M::popupPrefab2);
    t.Field("bar", &M::bar);
    t.Field("marker", &M::marker);
    t.Field("particlePrefab", &M::particlePrefab);
    t.Field("streakDisplay", &M::streakDisplay);
    t.Field("lastParticle", &M::lastParticle);
    t.Field("lastPopup", &M::lastPopup);
    t.Field("particleParent", &M::particleParent);
    t.Field("meter", &M::meter);
    t.Field("nextParticleTime", &M::nextParticleTime);
    t.Field("particleLimit", &M::particleLimit);
    t.Field("layoutClass", &M::layoutClass);
    t.Start(&M::InitStreakMeter);
    t.Update(&M::StreakMeterUpdate);
}

}  // namespace sb
