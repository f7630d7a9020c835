#include "world/RunDirector.h"

#include <algorithm>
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

namespace {

// Seconds to the next hit object by the saved hit-object level 1..5.
float HitObjectInterval(Random& random, int level) {
    switch (level) {
        case 1:
            return 25.0f + static_cast<float>(random.Range(0, 10));
        case 2:
        case 3:
            return 15.0f + static_cast<float>(random.Range(0, 10));
        case 4:
            return 12.0f + static_cast<float>(random.Range(-5, 10));
        default:
            return 12.0f + static_cast<float>(random.Range(-5, 5));
    }
}

// A pickup interval lowered below this (the speed power-up lowers it by 0.15 s) would add a
// pickup at every call; seconds.
constexpr float kMinPickupInterval = 0.1f;

}  // namespace

bool RunDirector::StretchUnderWay() const {
    return stretchAActive || stretchAStartDue || stretchBActive || stretchBStartDue;
}

void RunDirector::DirectorUpdate() {
    // Every timer is an absolute game time and fires at the first call after it; every distance
    // test is strict. Nothing is placed here: the road builder and the tile spawners consume the
    // counters and flags when they next build a piece or fill a tile.
    const float now = time().time();
    Random& rng = random();
    const RunPlayer* run = player.get();
    const float distance = run ? run->ReadCounters().distance : 0.0f;
    const auto seconds = [&rng](int from, int to) {
        return static_cast<float>(rng.Range(from, to));
    };

    if (hitObjectLevel > 0 && hitObjectTime < now) {
        hitObjectTime = now + HitObjectInterval(rng, hitObjectLevel);
        hitObjectDue = true;
    }

    if (stage != 1 && stage != 2 && distance > static_cast<float>(stageDistance1)) stage = 1;
    if (stage != 2 && distance > static_cast<float>(stageDistance2)) stage = 2;

    // Turn run: armed beyond 750, first fired at once; a firing restarts an unfinished run.
    if (!turnRunArmed && distance > 750.0f) turnRunArmed = true;
    if (turnRunArmed && turnRunTime < now) {
        turnRunTurns = rng.Range(1, 11) > 5 ? 5 : 3;
        turnRunStarted = false;
        turnRunTime = now + seconds(15, 55);
    }

    // Course: an unfinished course restarts at its first piece.
    if (!courseArmed && distance > 3000.0f) {
        courseArmed = true;
        courseTime = now + seconds(0, 30);
    }
    if (courseArmed && courseTime < now) {
        coursePiecesLeft = 14;
        courseTime = now + seconds(15, 55);
    }

    // Long pieces: one below distance 1500, two or three beyond; at exactly 1500 none fire.
    if (!longPiecesArmed && distance > 250.0f) {
        longPiecesArmed = true;
        longPiecesTime = now + seconds(10, 45);
    }
    if (longPiecesArmed && longPiecesTime < now && (distance < 1500.0f || distance > 1500.0f)) {
        longPiecesDue = distance < 1500.0f ? rng.Range(1, 2) : rng.Range(2, 4);
        longPiecesTime = now + seconds(25, 35) + static_cast<float>(longPiecesDue);
    }

    // Stretches never nest and never open twice: while either one is being built or due to
    // open, a firing (and stretch B's first arming) waits 5 to 14 s more.
    if (!stretchAArmed && distance > 550.0f) {
        stretchAArmed = true;
        stretchATime = now + seconds(0, 35) + static_cast<float>(stretchAStraights);
    }
    if (stretchAArmed && stretchATime < now) {
        if (stretchBStraights > 0 || StretchUnderWay()) {
            stretchATime = now + seconds(5, 15);
        } else {
            stretchAStraights = rng.Range(6, 15);
            stretchATime = now + seconds(15, 45);
            stretchAStartDue = true;
        }
    }
    if (!stretchBArmed && distance > 1500.0f) {
        if (stretchAStraights > 0 || StretchUnderWay()) {
            stretchBTime = now + seconds(5, 15);  // tried again at the next call
        } else {
            stretchBTime = now + seconds(15, 45);
            stretchBStraights = rng.Range(6, 15);
            stretchBArmed = true;
            stretchBStartDue = true;
            tilesSinceSpecial -= 3;
        }
    }
    if (stretchBArmed && stretchBTime < now) {
        if (stretchAStraights > 0 || StretchUnderWay()) {
            stretchBTime = now + seconds(5, 15);
        } else {
            stretchBStraights = rng.Range(6, 15);
            stretchBTime = now + seconds(15, 45);
            stretchBStartDue = true;
        }
    }

    if (run) sampledSpeed = run->ReadCounters().speed;

    // One pickup per interval, whatever the call rate.
    if (pickupTime < now) {
        pickupTime = now + std::max(pickupInterval, kMinPickupInterval);
        pendingPickups += 1;
    }

    if (!propSpawnDue && !reducedDetail && propSpawnTime < now) {
        propSpawnTime = now + propSpawnInterval + seconds(2, 8);
        propSpawnDue = true;
    }

    // With both turn counts at 2 the builder places no turn and no junction: let the next right
    // turn through.
    if (leftTurnCount == 2 && rightTurnCount == 2 && straightCount > 10) {
        log().Info("{}", ids::CounterResetMessage);
        rightTurnCount = 1;
    }

    if (!carrierAllowed && distance > 500.0f && carrierTime < now) {
        carrierTime = now + carrierInterval + seconds(2, 8);
        carrierAllowed = true;
    }

    if (!densityStep1Done && distance > 50.0f) {
        densityStep1Done = true;
        density += 1;
    }
    if (!densityStep2Done && distance > 400.0f) {
        densityStep2Done = true;
        density += 1;
    }

    if (forceSpecial && forceSpecialEnd < now) forceSpecial = false;
}

int RunDirector::TakePendingEvent() {
    if (!eventQueued) return 0;
    eventQueued = false;
    return queuedEvent;
}

bool RunDirector::FirstContentFault(std::string_view what) {
    return contentFaults_.emplace(what).second;
}

Routine RunDirector::StartDirectorEvent() {
    return DirectorEventRoutine();
}

void RunDirector::QueueEvent(int kind) {
    queuedEvent = kind;
    eventQueued = true;
}

void RunDirector::ShowHint(int stepId) {
    // The step's routine belongs to the director, so a later step does not end an earlier one.
    if (TutorialHints* hints = tutorialHints.get()) StartCoroutine(hints->ShowTutorialStep(stepId));
}

Routine RunDirector::DirectorEventRoutine() {
    // Tick starts one instance every kTickInterval while the intro runs. Each holds the intro form
    // and tests the shared state once; only the instance that clears `introStep` before its first
    // wait plays a lesson start or a lesson, so every other instance ends in its first frame.
    if (RunPlayer* run = player.get()) run->HoldIntroForm(0.0f, kIntroSpeed);
    straightCount = 0;
    pendingPickups = 0;
    tilesSinceSpecial = 0;
    density = kIntroDensity;

    if (introReloadStarted) co_return;  // the scene is about to be replaced
    if (const RunPlayer* run = player.get(); run && run->Crashed()) {
        // A crash restarts the intro in a fresh scene: the saved step keeps the lessons done, and
        // the cut lesson is replayed, never counted.
        introReloadStarted = true;
        co_await WaitForSeconds(kIntroReloadDelay);
        scene().LoadLevel(ids::RunScene);
        co_return;
    }

    PrefAccess prefs(this->prefs());
    if (introStep == 1) {
        int saved = prefs.GetChecked(keys::RunIntroStep);
        introStep = 0;
        co_await WaitForSeconds(3.0f);
        if (!resumeHintShown && saved > 0) {
            resumeHintShown = true;
            ShowHint(4);
        }
        if (saved == 0) {
            prefs.SetInt(keys::RunIntroStep, 1);
            ShowHint(1);
            saved = 1;
        }
        switch (saved) {
            case 1:
                co_await WaitForSeconds(3.0f);
                introStep = 5;
                break;
            case 2:
                co_await WaitForSeconds(2.0f);
                introStep = 6;
                break;
            case 3:
                co_await WaitForSeconds(1.0f);
                introStep = 7;
                break;
            case 4:
                co_await WaitForSeconds(1.0f);
                introStep = 8;
                break;
            case 5:
                co_await WaitForSeconds(2.0f);
                introStep = 9;
                break;
            default:  // 6: the lessons are done; the run goes on as a normal run
                straightCount = 4;
                ShowHint(20);
                introRun = false;
                break;
        }
        resumeHintShown = true;
    }

    // The lessons; each test is made once, so a lesson chosen above is played at once.
    const auto endLessonIn = [this](float seconds) {
        introStep = kLessonRunning;
        lessonEndTime = time().time() + seconds;
    };
    if (introStep == 5) {
        ShowHint(5);
        introStep = 0;
        co_await WaitForSeconds(2.5f);
        QueueEvent(1);
        co_await WaitForSeconds(2.3f);
        QueueEvent(1);
        co_await WaitForSeconds(2.5f);
        QueueEvent(1);
        endLessonIn(5.0f);
    }
    if (introStep == 6) {
        ShowHint(6);
        introStep = 0;
        co_await WaitForSeconds(1.0f);
        QueueEvent(2);
        co_await WaitForSeconds(2.3f);
        QueueEvent(2);
        co_await WaitForSeconds(2.5f);
        QueueEvent(2);
        endLessonIn(5.0f);
    }
    if (introStep == 7) {
        ShowHint(8);
        introStep = 0;
        co_await WaitForSeconds(0.0f);
        QueueEvent(kQueuedLeftTurn);
        co_await WaitForSeconds(3.0f);
        ShowHint(15);
        QueueEvent(kQueuedRightTurn);
        endLessonIn(6.0f);
        co_await WaitForSeconds(3.5f);
        ShowHint(9);
    }
    if (introStep == 8) {
        ShowHint(10);
        introStep = 0;
        QueueEvent(3);
        co_await WaitForSeconds(3.0f);
        QueueEvent(-1);
        co_await WaitForSeconds(1.0f);
        QueueEvent(3);
        endLessonIn(6.0f);
        co_await WaitForSeconds(3.0f);
    }
    if (introStep == 9) {
        ShowHint(16);
        introStep = 0;
        QueueEvent(4);
        co_await WaitForSeconds(2.0f);
        QueueEvent(4);
        endLessonIn(5.0f);
    }

    if (introStep == kLessonRunning && lessonEndTime < time().time()) {
        // Saved at once, so a game closed before the run ends keeps the lessons done.
        prefs.SetInt(keys::RunIntroStep, prefs.GetChecked(keys::RunIntroStep) + 1);
        this->prefs().Save();
        ShowHint(3);
        introStep = 1;  // an instance started later takes the next lesson
    }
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
    if (!player) {
        log().Warning("{}: no {} with a PlayerRunController; the schedule runs at distance 0",
                      gameObject().path(), ids::PlayerObject);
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
    t.Field("introReloadStarted", &RunDirector::introReloadStarted);
    t.Start(&RunDirector::DirectorStart);
    t.Update(&RunDirector::DirectorUpdate);
    t.Method(std::string(ids::Tick), &RunDirector::Tick);
    t.Method("StartTrailCooldown", &RunDirector::StartTrailCooldown);
    t.Method("ForceSpecialContent", &RunDirector::ForceSpecialContent);
    t.Method("CarrierSpawned", &RunDirector::CarrierSpawned);
}

}  // namespace sb
