// The shop's sound cues (the climbing select pitch, the switch decided at start) and the sound
// trigger's delayed or pending cue.
#include "frontend/MenuSounds.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "frontend/SoundTrigger.h"
#include "platform/audio/AudioMixer.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/prefs/Prefs.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"
#include "world/SoundBoard.h"

namespace sb {
namespace {

// An engine with the shop's sounds on the main camera, a separate sound trigger, and a list of the
// clips that began to play. The audio hook keeps the address of this object, so it must not be
// moved or copied.
struct Shop {
    std::unique_ptr<Engine> engine = test::MakeEngine(SB_CONTENT_DIR);
    MenuSounds* sounds = nullptr;
    AudioSource* source = nullptr;
    SoundTrigger* trigger = nullptr;
    std::vector<std::string> started;

    // `soundEnabled` < 0: the key is absent.
    explicit Shop(int soundEnabled, bool cueReady = false) {
        // Stored before the scene is added, because MenuSounds takes the setting at its start and
        // ignores later changes.
        if (soundEnabled >= 0) engine->prefs().SetInt(keys::SoundEnabled, soundEnabled);
        test::AddSceneText(*engine, std::string(R"({"objects": [
          {"name": "MainCameraObject", "components": [
              {"type": "AudioSource", "playOnAwake": false},
              {"type": "SoundBoard", "soundOn": true, "triggerCueClip": "CueTrigger"},
              {"type": "MenuSounds", "selectClip": "CueMenuSelect", "purchaseClip": "CueMenuPurchase",
               "consumablePurchaseClip": "CueMenuConsumablePurchase",
               "carouselTouchClip": "CueMenuCarouselTouch"}]},
          {"name": "SoundTriggerObject", "components": [
              {"type": "SoundTrigger", "cueReady": )") +
                                        (cueReady ? "true" : "false") + "}]}]}");
        GameObject* camera = engine->scene().Find(ids::MainCameraObject);
        sounds = camera->GetComponent<MenuSounds>();
        source = camera->GetComponent<AudioSource>();
        trigger = engine->scene().Find("SoundTriggerObject")->GetComponent<SoundTrigger>();
        engine->audio().SetEventHook([this](const VoiceEvent& e) {
            if (e.kind == VoiceEventKind::Started) started.push_back(e.clip);
        });
        // One frame lets the components start, so the switch is already decided when a test makes
        // its first call.
        Step(1);
    }
    void Step(int frames) { test::StepFrames(*engine, frames); }
};

// The pitch must climb by a fixed 0.008 per touch: multiplying by 1.008 would give 1.016064 at the
// third, outside the 1e-5 tolerance. The silent round expects the same pitches with no voice
// started.
TEST(MenuSounds, QuickSelectsClimbInPitchAndAPauseReturnsItToOneAlsoWhileSilent) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on);
        Shop s(on ? 1 : 0);
        EXPECT_EQ(s.sounds->soundOn, on);
        // Three touches 0.05 s apart play at 1.0, 1.008 and 1.016.
        for (float pitch : {1.0f, 1.008f, 1.016f}) {
            EXPECT_NEAR(s.source->pitch(), pitch, 1e-5f);
            s.sounds->PlaySelect();
            // Three frames are 0.05 s, short enough for the next touch to count as quick.
            s.Step(3);
        }
        EXPECT_NEAR(s.source->pitch(), 1.024f, 1e-5f);
        EXPECT_EQ(s.started.size(), on ? 3u : 0u);
        // Together with the three frames of the last round this makes seven, or 7 / 60 s. The
        // return to 1.0 therefore falls between 0.05 s and 0.117 s after a touch.
        s.Step(4);  // 0.117 s after the last touch
        EXPECT_FLOAT_EQ(s.source->pitch(), 1.0f);
    }
}

TEST(MenuSounds, TheSwitchIsDecidedAtStartAndGatesEveryCue) {
    Shop off(0);
    off.engine->prefs().SetInt(keys::SoundEnabled, 1);  // switched on meanwhile: too late
    off.sounds->PlayPurchase();
    off.sounds->PlayConsumablePurchase();
    off.sounds->PlayCarouselTouch();
    EXPECT_TRUE(off.started.empty());

    // The same three calls with the switch on each start their own clip, in call order, which
    // shows that the silence above came from the switch.
    Shop on(1);
    on.sounds->PlayPurchase();
    on.sounds->PlayConsumablePurchase();
    on.sounds->PlayCarouselTouch();
    EXPECT_EQ(on.started, (std::vector<std::string>{"CueMenuPurchase", "CueMenuConsumablePurchase",
                                                    "CueMenuCarouselTouch"}));
}

TEST(SoundTrigger, PlaysThreeTenthsAndAHalfAfterTheRequestOrWaitsUntilReady) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready);
        Shop s(1, ready);
        // The scene controller hosts the routine; here the trigger's own object does.
        s.trigger->StartCoroutine(s.trigger->StartDelayedCue());
        // The cue is due at 0.35 s, between frames 20 and 22, so the two checks enclose it.
        s.Step(20);  // 0.333 s
        EXPECT_TRUE(s.started.empty());
        s.Step(2);  // 0.367 s
        EXPECT_EQ(s.started.size(), ready ? 1u : 0u);
        // If the trigger is not ready when the delay ends, the request is kept as pending instead
        // of being lost.
        EXPECT_EQ(s.trigger->cuePending, !ready);
        if (!ready) {
            // Becoming ready is enough: the next frame plays the waiting cue exactly once and
            // clears the pending mark, with no second request.
            s.trigger->cueReady = true;
            s.Step(1);
            EXPECT_EQ(s.started, std::vector<std::string>{"CueTrigger"});
            EXPECT_FALSE(s.trigger->cuePending);
        }
    }
}

}  // namespace
}  // namespace sb
