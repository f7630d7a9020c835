#include "world/RunDirector.h"

#include <array>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/TextMesh.h"
#include "platform/services/BannerAds.h"
#include "platform/services/DeviceInfo.h"
#include "platform/services/Services.h"
#include "shared/Identifiers.h"
#include "shared/PrefAccess.h"
#include "shared/PrefKeys.h"
#include "world/MusicSequencer.h"
#include "world/RunPlayer.h"
#include "world/SoundBoard.h"
#include "world/TutorialHints.h"

namespace sb {

RunDirector::StageDistances RunDirector::StageDistancesFor(int stageMode) {
    static constexpr std::array<StageDistances, 6> kTable{{{1500000, 15000000},
                                                           {1500, 15000000},
                                                           {1000, 15000000},
                                                           {1000, 3000},
                                                           {1000, 2500},
                                                           {1000, 2000}}};
    if (stageMode < 0 || stageMode >= static_cast<int>(kTable.size())) return {0, 0};
    return kTable[static_cast<size_t>(stageMode)];
}

float RunDirector::TrailCooldownFor(float speed) {
    if (speed < 32.0f) return 2.5f;
    if (speed < 40.0f) return 1.5f;
    return 0.5f;
}

void RunDirector::ForceSpecialContent() {
    forceSpecial = true;
    forceSpecialEnd = time().time() + 3.0f;
}

void RunDirector::StartTrailCooldown() {
    StartCoroutine(TrailCooldownRoutine());
}

Routine RunDirector::TrailCooldownRoutine() {
    co_await WaitForSeconds(TrailCooldownFor(sampledSpeed));
    trailActive = false;
}

void RunDirector::CarrierSpawned() {
    carrierAllowed = false;
    carrierTime = time().time() + carrierInterval + static_cast<float>(random().Range(2, 8));
}

void RunDirector::DirectorUpdate() {
    // The schedule (speed sample, long pieces, turn runs, stretches, courses, pickups, carriers,
    // hit objects, density and stages) comes with the director's schedule.
}

int RunDirector::TakePendingEvent() {
    if (!eventQueued) return 0;
    eventQueued = false;
    return queuedEvent;
}

Routine RunDirector::StartDirectorEvent() {
    return DirectorEventRoutine();
}

Routine RunDirector::DirectorEventRoutine() {
    // The intro lessons (hint steps, queued events, RunIntroStep) come with the intro runs.
    co_return;
}

void RunDirector::Tick() {
    const float now = time().time();
    if (junctionWindowRequest) {
        junctionWindowRequest = false;
        junctionWindow = true;
        junctionWindowEnd = now + kJunctionWindowLength;
    }
    if (junctionWindow && junctionWindowEnd < now) junctionWindow = false;
    if (TextMesh* text = coinText.get()) text->setText(std::to_string(coinDisplay));
    // A new instance on every call while the intro runs; the routine relies on it.
    if (introRun) StartCoroutine(StartDirectorEvent());
}

Routine RunDirector::DirectorStart() {
    return DirectorStartRoutine();
}

void RunDirector::SwitchAudioOn(GameObject* object, bool play) {
    if (!object) return;
    AudioSource* source = object->GetComponent<AudioSource>();
    if (!source) return;
    source->setEnabled(true);
    if (play) source->Play();
}

Routine RunDirector::DirectorStartRoutine() {
    services().bannerAds().DestroyBanner();
    time().setTargetFrameRate(kTargetFrameRate);
    if (GameObject* object = scene().Find(ids::PlayerObject)) {
        player = object->GetComponent<RunPlayer>();
    }

    // Levels outside the shop's 0..5 are pulled to the nearer end.
    PrefAccess prefs(this->prefs());
    stageModeLevel = prefs.UpgradeLevel(keys::StageModeLevel);
    const StageDistances distances = StageDistancesFor(stageModeLevel);
    stageDistance1 = distances.first;
    stageDistance2 = distances.second;
    shieldLevel = prefs.UpgradeLevel(keys::ShieldLevel);
    speedPowerUpLevel = prefs.UpgradeLevel(keys::SpeedPowerUpLevel);
    hitObjectLevel = prefs.UpgradeLevel(keys::HitObjectLevel);
    coinBonusLevel = prefs.UpgradeLevel(keys::CoinBonusLevel);
    magnetLevel = prefs.UpgradeLevel(keys::MagnetLevel);

    co_await NextFrame();

    // A setting that is not 1 switches nothing off: the sources keep their scene state.
    if (prefs.GetInt(keys::MusicEnabled) == 1) {
        if (GameObject* music = scene().Find(ids::MusicObject)) {
            auto* source = music->GetComponent<AudioSource>();
            if (source) source->setEnabled(true);
            if (auto* sequencer = music->GetComponent<MusicSequencer>()) sequencer->musicOn = true;
            if (source) source->Play();
        }
    }
    if (prefs.GetInt(keys::SoundEnabled) == 1) {
        for (ids::Id name : {ids::MainCameraObject, ids::SecondSoundBoardObject}) {
            GameObject* object = scene().Find(name);
            SwitchAudioOn(object, false);
            if (SoundBoard* board = object ? object->GetComponent<SoundBoard>() : nullptr) {
                board->soundOn = true;
            }
        }
        SwitchAudioOn(scene().Find(ids::SwitchedAudioObjectA), true);
        SwitchAudioOn(scene().Find(ids::SwitchedAudioObjectB), true);
    }

    const int generation = services().deviceInfo().generation();
    highDetailDevice = generation == 12 || generation == 13 || generation == 14;
    if (GameObject* hints = scene().Find(ids::HintsObject)) {
        tutorialHints = hints->GetComponent<TutorialHints>();
    }
    // Read with the key's clamp: a stored value above 6 counts as done, below 0 as not begun.
    if (prefs.GetChecked(keys::RunIntroStep) != kIntroDone) {
        introRun = true;
        introStep = 1;
    }

    co_await WaitForSeconds(kTickDelay);

    zoneActive = false;
    InvokeRepeating(ids::Tick, 0.0f, kTickInterval);
}

SB_REGISTER_COMPONENT(RunDirector) {
    t.Field("debrisPrefab", &RunDirector::debrisPrefab);
    t.Field("aheadPropPrefab", &RunDirector::aheadPropPrefab);
    t.Field("coinText", &RunDirector::coinText);
    t.Field("player", &RunDirector::player);
    t.Field("tutorialHints", &RunDirector::tutorialHints);
    t.Field("reducedDetail", &RunDirector::reducedDetail);
    t.Field("highDetailDevice", &RunDirector::highDetailDevice);
    t.Field("sampledSpeed", &RunDirector::sampledSpeed);
    t.Field("coinDisplay", &RunDirector::coinDisplay);
    t.Field("coinsBanked", &RunDirector::coinsBanked);
    t.Field("longPiecesArmed", &RunDirector::longPiecesArmed);
    t.Field("longPiecesTime", &RunDirector::longPiecesTime);
    t.Field("longPiecesDue", &RunDirector::longPiecesDue);
    t.Field("mirrorToggle", &RunDirector::mirrorToggle);
    t.Field("turnRunArmed", &RunDirector::turnRunArmed);
    t.Field("turnRunTime", &RunDirector::turnRunTime);
    t.Field("turnRunTurns", &RunDirector::turnRunTurns);
    t.Field("turnRunRightNext", &RunDirector::turnRunRightNext);
    t.Field("turnRunStarted", &RunDirector::turnRunStarted);
    t.Field("stretchAStartDue", &RunDirector::stretchAStartDue);
    t.Field("stretchAActive", &RunDirector::stretchAActive);
    t.Field("stretchAStraights", &RunDirector::stretchAStraights);
    t.Field("stretchAArmed", &RunDirector::stretchAArmed);
    t.Field("stretchATime", &RunDirector::stretchATime);
    t.Field("stretchBActive", &RunDirector::stretchBActive);
    t.Field("stretchBStraights", &RunDirector::stretchBStraights);
    t.Field("stretchBStartDue", &RunDirector::stretchBStartDue);
    t.Field("stretchBArmed", &RunDirector::stretchBArmed);
    t.Field("stretchBTime", &RunDirector::stretchBTime);
    t.Field("courseArmed", &RunDirector::courseArmed);
    t.Field("courseTime", &RunDirector::courseTime);
    t.Field("coursePiecesLeft", &RunDirector::coursePiecesLeft);
    t.Field("junctionWindow", &RunDirector::junctionWindow);
    t.Field("junctionWindowRequest", &RunDirector::junctionWindowRequest);
    t.Field("junctionWindowEnd", &RunDirector::junctionWindowEnd);
    t.Field("specialChance", &RunDirector::specialChance);
    t.Field("narrowChance", &RunDirector::narrowChance);
    t.Field("wideChance", &RunDirector::wideChance);
    t.Field("straightCount", &RunDirector::straightCount);
    t.Field("rightTurnCount", &RunDirector::rightTurnCount);
    t.Field("leftTurnCount", &RunDirector::leftTurnCount);
    t.Field("density", &RunDirector::density);
    t.Field("tilesSinceSpecial", &RunDirector::tilesSinceSpecial);
    t.Field("zoneActive", &RunDirector::zoneActive);
    t.Field("forceSpecial", &RunDirector::forceSpecial);
    t.Field("afterSpecial", &RunDirector::afterSpecial);
    t.Field("forceSpecialEnd", &RunDirector::forceSpecialEnd);
    t.Field("densityStep1Done", &RunDirector::densityStep1Done);
    t.Field("densityStep2Done", &RunDirector::densityStep2Done);
    t.Field("propSpawnDue", &RunDirector::propSpawnDue);
    t.Field("propSpawnInterval", &RunDirector::propSpawnInterval);
    t.Field("carrierInterval", &RunDirector::carrierInterval);
    t.Field("propSpawnTime", &RunDirector::propSpawnTime);
    t.Field("carrierTime", &RunDirector::carrierTime);
    t.Field("trailActive", &RunDirector::trailActive);
    t.Field("pendingPickups", &RunDirector::pendingPickups);
    t.Field("pickupInterval", &RunDirector::pickupInterval);
    t.Field("pickupTime", &RunDirector::pickupTime);
    t.Field("hitObjectDue", &RunDirector::hitObjectDue);
    t.Field("hitObjectTime", &RunDirector::hitObjectTime);
    t.Field("powerUpActive", &RunDirector::powerUpActive);
    t.Field("carrierAllowed", &RunDirector::carrierAllowed);
    t.Field("shieldLevel", &RunDirector::shieldLevel);
    t.Field("speedPowerUpLevel", &RunDirector::speedPowerUpLevel);
    t.Field("magnetLevel", &RunDirector::magnetLevel);
    t.Field("hitObjectLevel", &RunDirector::hitObjectLevel);
    t.Field("coinBonusLevel", &RunDirector::coinBonusLevel);
    t.Field("stageModeLevel", &RunDirector::stageModeLevel);
    t.Field("stageDistance1", &RunDirector::stageDistance1);
    t.Field("stageDistance2", &RunDirector::stageDistance2);
    t.Field("stage", &RunDirector::stage);
    t.Field("deviceClass", &RunDirector::deviceClass);
    t.Field("introRun", &RunDirector::introRun);
    t.Field("introStep", &RunDirector::introStep);
    t.Field("eventQueued", &RunDirector::eventQueued);
    t.Field("queuedEvent", &RunDirector::queuedEvent);
    t.Field("lessonEndTime", &RunDirector::lessonEndTime);
    t.Field("resumeHintShown", &RunDirector::resumeHintShown);
    t.Start(&RunDirector::DirectorStart);
    t.Update(&RunDirector::DirectorUpdate);
    t.Method(std::string(ids::Tick), &RunDirector::Tick);
    t.Method("StartTrailCooldown", &RunDirector::StartTrailCooldown);
    t.Method("ForceSpecialContent", &RunDirector::ForceSpecialContent);
    t.Method("CarrierSpawned", &RunDirector::CarrierSpawned);
}

}  // namespace sb
