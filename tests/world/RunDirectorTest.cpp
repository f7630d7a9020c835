#include <gtest/gtest.h>

#include <optional>

#include "TestEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "run/PlayerRunController.h"
#include "shared/PrefKeys.h"
#include "world/MusicSequencer.h"
#include "world/RunDirector.h"
#include "world/SoundBoard.h"
#include "world/TutorialHints.h"

namespace sb {
namespace {

// The objects the director's start routine looks up, every audio source switched off.
constexpr const char* kScene = R"({"objects": [
  {"name": "PlayerObject", "components": [{"type": "PlayerRunController"}]},
  {"name": "DirectorObject", "components": [{"type": "RunDirector"}]},
  {"name": "HintsObject", "components": [{"type": "TutorialHints"}]},
  {"name": "MusicObject", "components": [{"type": "AudioSource", "enabled": false},
                                         {"type": "MusicSequencer"}]},
  {"name": "MainCameraObject", "components": [{"type": "AudioSource", "enabled": false},
                                              {"type": "SoundBoard"}]},
  {"name": "SecondSoundBoardObject", "components": [{"type": "AudioSource", "enabled": false},
                                                    {"type": "SoundBoard"}]},
  {"name": "SwitchedAudioObjectA", "components": [{"type": "AudioSource", "enabled": false}]},
  {"name": "SwitchedAudioObjectB", "components": [{"type": "AudioSource", "enabled": false}]}
]})";

struct DirectorRun {
    std::unique_ptr<Engine> engine;
    RunDirector* director = nullptr;

    explicit DirectorRun(void (*prefs)(Prefs&), int deviceGeneration = 0) {
        EngineOptions options;
        options.quietLog = true;
        options.deviceGeneration = deviceGeneration;
        engine = std::make_unique<Engine>(options);
        prefs(engine->prefs());
        test::AddSceneText(*engine, kScene);
        director = engine->scene().Find("DirectorObject")->GetComponent<RunDirector>();
    }
    AudioSource* Source(const char* object) const {
        return engine->scene().Find(object)->GetComponent<AudioSource>();
    }
    SoundBoard* Board(const char* object) const {
        return engine->scene().Find(object)->GetComponent<SoundBoard>();
    }
};

TEST(RunDirectorTest, ConstructedWithLevelOneAndTheZoneActive) {
    RunDirector director;
    EXPECT_TRUE(director.zoneActive);
    EXPECT_EQ(director.shieldLevel, 1);
    EXPECT_EQ(director.stageModeLevel, 1);
    EXPECT_FLOAT_EQ(director.carrierTime, 15.0f);
}

// Levels read in the first frame, pulled into 0..5; the stage mode sets the stage distances.
TEST(RunDirectorTest, StartReadsTheSavedLevels) {
    DirectorRun run([](Prefs& p) {
        p.SetInt(keys::StageModeLevel, 3);
        p.SetInt(keys::ShieldLevel, 2);
        p.SetInt(keys::SpeedPowerUpLevel, 9);
        p.SetInt(keys::HitObjectLevel, -4);
        p.SetInt(keys::CoinBonusLevel, 5);
    });
    run.engine->Step(test::kFrame);
    RunDirector& d = *run.director;
    EXPECT_EQ(d.stageModeLevel, 3);
    EXPECT_EQ(d.stageDistance1, 1000);
    EXPECT_EQ(d.stageDistance2, 3000);
    EXPECT_EQ(d.shieldLevel, 2);
    EXPECT_EQ(d.speedPowerUpLevel, 5);
    EXPECT_EQ(d.hitObjectLevel, 0);
    EXPECT_EQ(d.coinBonusLevel, 5);
    EXPECT_EQ(d.magnetLevel, 0);  // absent
    ASSERT_NE(d.player.get(), nullptr);
    EXPECT_EQ(d.player->gameObject().name, "PlayerObject");
}

TEST(RunDirectorTest, StageDistancesByStageMode) {
    EXPECT_EQ(RunDirector::StageDistancesFor(0).first, 1500000);
    EXPECT_EQ(RunDirector::StageDistancesFor(0).second, 15000000);
    EXPECT_EQ(RunDirector::StageDistancesFor(1).first, 1500);
    EXPECT_EQ(RunDirector::StageDistancesFor(5).second, 2000);
    EXPECT_EQ(RunDirector::StageDistancesFor(6).first, 0);
}

TEST(RunDirectorTest, SettingsSwitchMusicAndSoundOnInTheSecondFrame) {
    DirectorRun run(
        [](Prefs& p) {
            p.SetInt(keys::MusicEnabled, 1);
            p.SetInt(keys::SoundEnabled, 1);
        },
        13);
    run.engine->Step(test::kFrame);
    EXPECT_FALSE(run.Source("MainCameraObject")->enabled());
    run.engine->Step(test::kFrame);

    EXPECT_TRUE(run.Source("MusicObject")->enabled());
    EXPECT_TRUE(run.engine->scene().Find("MusicObject")->GetComponent<MusicSequencer>()->musicOn);
    for (const char* board : {"MainCameraObject", "SecondSoundBoardObject"}) {
        EXPECT_TRUE(run.Source(board)->enabled()) << board;
        EXPECT_TRUE(run.Board(board)->soundOn) << board;
    }
    EXPECT_TRUE(run.Source("SwitchedAudioObjectA")->enabled());
    EXPECT_TRUE(run.Source("SwitchedAudioObjectB")->enabled());
    EXPECT_TRUE(run.director->highDetailDevice);
    EXPECT_NE(run.director->tutorialHints.get(), nullptr);
}

TEST(RunDirectorTest, SettingsOffSwitchNothing) {
    DirectorRun run([](Prefs& p) { p.SetInt(keys::SoundEnabled, 2); });
    test::StepFrames(*run.engine, 3);
    for (const char* object : {"MusicObject", "MainCameraObject", "SecondSoundBoardObject",
                               "SwitchedAudioObjectA", "SwitchedAudioObjectB"}) {
        EXPECT_FALSE(run.Source(object)->enabled()) << object;
    }
    EXPECT_FALSE(run.Board("MainCameraObject")->soundOn);
    EXPECT_FALSE(run.director->highDetailDevice);
}

// RunIntroStep 6 (or more) means done; anything below, absent included, is an intro run.
TEST(RunDirectorTest, IntroRunUnlessTheLessonsAreDone) {
    struct Case {
        std::optional<int> saved;
        bool intro;
    };
    for (Case c : {Case{std::nullopt, true}, Case{0, true}, Case{5, true}, Case{-3, true},
                   Case{6, false}, Case{7, false}}) {
        SCOPED_TRACE(c.saved.value_or(-100));
        static std::optional<int> saved;
        saved = c.saved;
        DirectorRun run([](Prefs& p) {
            if (saved) p.SetInt(keys::RunIntroStep, *saved);
        });
        test::StepFrames(*run.engine, 2);
        EXPECT_EQ(run.director->introRun, c.intro);
        EXPECT_EQ(run.director->introStep, c.intro ? 1 : 0);
    }
}

// The zone clears and Tick starts 1.5 s after the second frame; Tick then shows the coins and
// turns a junction request into a 4 s window.
TEST(RunDirectorTest, TickRunsFromOnePointFiveSecondsAfterTheStart) {
    DirectorRun run([](Prefs&) {});
    test::StepFrames(*run.engine, 2 + 88);  // 1.467 s after the second frame
    EXPECT_TRUE(run.director->zoneActive);
    EXPECT_FALSE(run.director->IsInvoking("Tick"));
    test::StepFrames(*run.engine, 4);
    EXPECT_FALSE(run.director->zoneActive);
    EXPECT_TRUE(run.director->IsInvoking("Tick"));

    run.director->junctionWindowRequest = true;
    run.engine->Step(test::kFrame);
    EXPECT_TRUE(run.director->junctionWindow);
    EXPECT_FALSE(run.director->junctionWindowRequest);
    EXPECT_NEAR(run.director->junctionWindowEnd, run.engine->time().time() + 4.0f, 0.03f);
}

TEST(RunDirectorTest, TakePendingEventEmptiesTheQueue) {
    RunDirector director;
    director.eventQueued = true;
    director.queuedEvent = 4;
    EXPECT_EQ(director.TakePendingEvent(), 4);
    EXPECT_EQ(director.TakePendingEvent(), 0);
}

TEST(RunDirectorTest, TrailCooldownBySampledSpeed) {
    EXPECT_FLOAT_EQ(RunDirector::TrailCooldownFor(31.9f), 2.5f);
    EXPECT_FLOAT_EQ(RunDirector::TrailCooldownFor(32.0f), 1.5f);
    EXPECT_FLOAT_EQ(RunDirector::TrailCooldownFor(39.9f), 1.5f);
    EXPECT_FLOAT_EQ(RunDirector::TrailCooldownFor(40.0f), 0.5f);
}

}  // namespace
}  // namespace sb
