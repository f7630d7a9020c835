/*
 * Checks the run director in two ways: as a component living in a stepped engine, and as a
 * schedule whose update is called by hand. The start tests write preferences, load a small JSON
 * scene and step frames, because the director spreads its start over the first two frames and a
 * 1.5 s delay. The schedule tests leave the components disabled and set the distance themselves,
 * so that time moves only when a frame is stepped and random numbers come from a queue. In those
 * tests the order of the queued numbers matters: it has to match the order in which a pass draws
 * them. Pointers into a scene last only as long as the engine that owns it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/ScriptedRandom.h"
#include "platform/core/Time.h"
#include "platform/prefs/Prefs.h"
#include "run/PlayerRunController.h"
#include "shared/Identifiers.h"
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

// Owns an engine with the scene loaded but no frame stepped yet, so a test decides how far the
// start gets. The director pointer belongs to the engine's scene and must not outlive it.
struct DirectorRun {
    std::unique_ptr<Engine> engine;
    RunDirector* director = nullptr;

    // The callback is a plain function pointer, so a lambda passed here cannot capture. It runs
    // inside the constructor, before the scene is added, so the saved values are in place by the
    // time the director reads them in its first frame.
    explicit DirectorRun(void (*prefs)(Prefs&), int deviceGeneration = 0) {
        EngineOptions options;
        options.quietLog = true;
        options.deviceGeneration = deviceGeneration;
        engine = std::make_unique<Engine>(options);
        prefs(engine->prefs());
        test::AddSceneText(*engine, kScene);
        director = engine->scene().Find("DirectorObject")->GetComponent<RunDirector>();
    }
    // The lookup result is dereferenced unchecked, so the name must be one in kScene and that
    // object must carry an AudioSource.
    AudioSource* Source(const char* object) const {
        return engine->scene().Find(object)->GetComponent<AudioSource>();
    }
    SoundBoard* Board(const char* object) const {
        return engine->scene().Find(object)->GetComponent<SoundBoard>();
    }
};

// Uses a bare director with no engine, which pins the field defaults. Other tests lean on them:
// the zone is cleared 1.5 s after the start, and carrierTime at 15 holds back the first carrier
// permission.
TEST(RunDirectorTest, ConstructedWithLevelOneAndTheZoneActive) {
    RunDirector director;
    EXPECT_TRUE(director.zoneActive);
    EXPECT_EQ(director.shieldLevel, 1);
    EXPECT_EQ(director.stageModeLevel, 1);
    EXPECT_FLOAT_EQ(director.carrierTime, 15.0f);
}

// Levels read in the first frame, pulled into 0..5; the stage mode sets the stage distances.
TEST(RunDirectorTest, StartReadsTheSavedLevels) {
    // The values cover both ends of the range and the inside: 9 is pulled down to 5, -4 up to 0,
    // while 5 and 2 are kept. The magnet level is left unsaved to show that an absent key reads as
    // 0.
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
    // A fatal check, because the next line follows the pointer.
    ASSERT_NE(d.player.get(), nullptr);
    EXPECT_EQ(d.player->gameObject().name, "PlayerObject");
}

// The pair holds the distances for stage 1 and stage 2. Mode 0 puts its first stage at 1500000, a
// thousand times as far as mode 1, and mode 6, one past the top level, yields 0.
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
    // Looking between the two steps pins the switching to the second frame; without it a switch in
    // the first frame would pass as well.
    EXPECT_FALSE(run.Source("MainCameraObject")->enabled());
    run.engine->Step(test::kFrame);

    EXPECT_TRUE(run.Source("MusicObject")->enabled());
    EXPECT_TRUE(run.engine->scene().Find("MusicObject")->GetComponent<MusicSequencer>()->musicOn);
    // Two objects carry a SoundBoard, so a director that stopped at the first one found would fail
    // here. The source and the board's own flag are checked separately because both have to be
    // switched.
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
    // Here 2 does not count as on, so the setting is not a test for non-zero. The music key is
    // left absent, which must leave the music off too.
    DirectorRun run([](Prefs& p) { p.SetInt(keys::SoundEnabled, 2); });
    // One frame more than the switching needs, so that a late switch would also be caught.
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
        // The -100 only labels the case with no saved value in a failure message; it is never
        // stored.
        SCOPED_TRACE(c.saved.value_or(-100));
        // Static, since the lambda below cannot capture and yet has to see the value. It must be
        // assigned before DirectorRun is built, because the constructor calls the lambda at once.
        static std::optional<int> saved;
        saved = c.saved;
        DirectorRun run([](Prefs& p) {
            if (saved) p.SetInt(keys::RunIntroStep, *saved);
        });
        test::StepFrames(*run.engine, 2);
        EXPECT_EQ(run.director->introRun, c.intro);
        // An intro run begins at step 1, while a finished one leaves the step at 0, whatever
        // number was saved.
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
    // These four frames carry the clock from 88/60 = 1.467 s to 92/60 = 1.533 s after the second
    // frame, so the two sets of checks enclose the 1.5 s mark.
    test::StepFrames(*run.engine, 4);
    EXPECT_FALSE(run.director->zoneActive);
    EXPECT_TRUE(run.director->IsInvoking("Tick"));

    // The flag is a one-shot request: a Tick takes it, clears it and opens the window. The end
    // time is allowed 0.03 s of slack, just under two frames, because Tick need not run at exactly
    // the clock value read here.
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
    // A second take gives 0, the answer for an empty queue, so an event is handed out once.
    EXPECT_EQ(director.TakePendingEvent(), 0);
}

// Each band includes its lower bound: 32.0 already gets the 1.5 s cooldown and 40.0 the 0.5 s one.
// Note that this differs from the distance tests below, which are strict.
TEST(RunDirectorTest, TrailCooldownBySampledSpeed) {
    EXPECT_FLOAT_EQ(RunDirector::TrailCooldownFor(31.9f), 2.5f);
    EXPECT_FLOAT_EQ(RunDirector::TrailCooldownFor(32.0f), 1.5f);
    EXPECT_FLOAT_EQ(RunDirector::TrailCooldownFor(39.9f), 1.5f);
    EXPECT_FLOAT_EQ(RunDirector::TrailCooldownFor(40.0f), 0.5f);
}

// --- the schedule -------------------------------------------------------------------------------

// DirectorUpdate called by the test at a distance it sets, with scripted draws. The director
// never starts; every road event is armed with its next firing far away, and the hit objects,
// props and carriers draw nothing, so that a test's draws go to the event it looks at.
class ScheduleTest : public ::testing::Test {
protected:
    // Besides the framework's call before each test, table-driven tests call this again for every
    // case to get a fresh world. That destroys the previous engine, so references and pointers
    // into the old scene, and draws still queued, are gone afterwards.
    void SetUp() override {
        engine = test::MakeEngine();
        auto source = std::make_unique<ScriptedRandom>();
        // The raw pointer is taken before ownership moves to the engine; afterwards the unique_ptr
        // is empty and this is the way left to queue numbers.
        draws = source.get();
        engine->random().SetSource(std::move(source));
        // Both components are disabled so that stepping the engine moves the clock without
        // starting or updating them. The intervals a test depends on are therefore given in the
        // scene text.
        test::AddSceneText(*engine, R"({"objects": [
          {"name": "PlayerObject",
           "components": [{"type": "PlayerRunController", "enabled": false, "speed": 31}]},
          {"name": "DirectorObject",
           "components": [{"type": "RunDirector", "enabled": false, "pickupInterval": 0.5,
                           "carrierInterval": 10, "propSpawnInterval": 12}]}
        ]})");
        run = engine->scene().Find("PlayerObject")->GetComponent<PlayerRunController>();
        director = engine->scene().Find("DirectorObject")->GetComponent<RunDirector>();
        // Wired by hand, because the start routine that normally finds the player never runs.
        director->player = run;
        RunDirector& d = *director;
        d.hitObjectLevel = 0;
        d.propSpawnDue = true;
        d.carrierAllowed = true;
        d.turnRunArmed = d.courseArmed = d.longPiecesArmed = d.stretchAArmed = d.stretchBArmed =
            true;
        d.turnRunTime = d.courseTime = d.longPiecesTime = d.stretchATime = d.stretchBTime = kFar;
        // Timers left at 0 are then already in the past, so an event whose time is reset to 0 is
        // due at the next pass.
        engine->Step(test::kFrame);  // the clock past 0
    }

    // Runs exactly one schedule pass with no time passing, so several calls in a row see the same
    // clock.
    void At(float distance) {
        run->distance = distance;
        director->DirectorUpdate();
    }
    // Lets game time pass (frames of 1/60 s), calling nothing.
    void Wait(double seconds) { test::StepFrames(*engine, static_cast<int>(seconds * 60.0 + 0.5)); }
    float Now() const { return engine->time().time(); }
    // Numbers are handed out in the order given, and further calls append to what is still queued.
    void Draw(std::initializer_list<int> values) {
        for (int v : values)
            draws->QueueInt(v);
    }

    static constexpr float kFar = 1e9f;
    std::unique_ptr<Engine> engine;
    ScriptedRandom* draws = nullptr;
    PlayerRunController* run = nullptr;
    RunDirector* director = nullptr;
};

// Every distance test is strict: nothing at the threshold, armed 0.1 beyond it.
TEST_F(ScheduleTest, ArmsOnlyBeyondItsDistance) {
    // The setup puts a single event back into its state before arming, leaving the others as the
    // fixture armed them; the second function reads the result.
    struct Case {
        const char* what;
        float distance;
        void (*setup)(RunDirector&);
        bool (*armed)(const RunDirector&);
    };
    // In the second density case the first step is marked done while density is still 0, so the
    // second step alone brings it to 1. In the stage 2 case, distance 3000 is already past the
    // first stage, which is why the check asks for exactly 2.
    const Case cases[] = {
        {"turn run", 750, [](RunDirector& d) { d.turnRunArmed = false; },
         [](const RunDirector& d) { return d.turnRunArmed; }},
        {"course", 3000, [](RunDirector& d) { d.courseArmed = false; },
         [](const RunDirector& d) { return d.courseArmed; }},
        {"long pieces", 250, [](RunDirector& d) { d.longPiecesArmed = false; },
         [](const RunDirector& d) { return d.longPiecesArmed; }},
        {"stretch A", 550, [](RunDirector& d) { d.stretchAArmed = false; },
         [](const RunDirector& d) { return d.stretchAArmed; }},
        {"stretch B, opening at once", 1500, [](RunDirector& d) { d.stretchBArmed = false; },
         [](const RunDirector& d) { return d.stretchBArmed && d.stretchBStartDue; }},
        {"carrier permission", 500,
         [](RunDirector& d) {
             // carrierTime would otherwise hold the permission back until 15 s; at 0 the distance
             // is the only condition left.
             d.carrierAllowed = false;
             d.carrierTime = 0;
         },
         [](const RunDirector& d) { return d.carrierAllowed; }},
        {"first density step", 50, [](RunDirector&) {},
         [](const RunDirector& d) { return d.densityStep1Done && d.density == 1; }},
        {"second density step", 400, [](RunDirector& d) { d.densityStep1Done = true; },
         [](const RunDirector& d) { return d.densityStep2Done && d.density == 1; }},
        {"stage 1 of stage mode 3", 1000,
         [](RunDirector& d) {
             // Set by hand to the pair that stage mode 3 gives, since no saved level is read here.
             d.stageDistance1 = 1000;
             d.stageDistance2 = 3000;
         },
         [](const RunDirector& d) { return d.stage == 1; }},
        {"stage 2 of stage mode 3", 3000,
         [](RunDirector& d) {
             d.stageDistance1 = 1000;
             d.stageDistance2 = 3000;
         },
         [](const RunDirector& d) { return d.stage == 2; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.setup(*director);
        At(c.distance);
        EXPECT_FALSE(c.armed(*director)) << "at " << c.distance;
        At(c.distance + 0.1f);
        EXPECT_TRUE(c.armed(*director)) << "beyond " << c.distance;
    }
}

// The turn run fires at its arming and then every 15..54 s; a firing restarts an unfinished
// run. A draw of 1..10 above 5 gives five turns, else three.
TEST_F(ScheduleTest, TurnRunFiresAtArmingThenEveryDrawnInterval) {
    // With its time at 0 the event is due as soon as it is armed, so one pass does both. It draws
    // 6, which is above 5 and gives five turns, then 20, the seconds to the next firing.
    director->turnRunArmed = false;
    director->turnRunTime = 0;
    Draw({6, 20});
    At(750.1f);
    EXPECT_EQ(director->turnRunTurns, 5);
    EXPECT_FALSE(director->turnRunStarted);
    EXPECT_FLOAT_EQ(director->turnRunTime, Now() + 20);

    director->turnRunTurns = 2;  // the builder has laid three turns
    director->turnRunStarted = true;
    // The 1194 frames end 0.1 s short of the 20 s interval, so the pass at 900 must change
    // nothing. The further 12 frames go 0.1 s beyond it; then 5 is not above 5 and gives three
    // turns.
    Wait(19.9);
    At(900);
    EXPECT_EQ(director->turnRunTurns, 2);
    Wait(0.2);
    Draw({5, 15});
    At(900);
    EXPECT_EQ(director->turnRunTurns, 3);
    EXPECT_FALSE(director->turnRunStarted);
    EXPECT_FLOAT_EQ(director->turnRunTime, Now() + 15);
    EXPECT_EQ(draws->pendingInts(), 0u);
}

// Course, long pieces and stretch A fire a drawn delay after their arming, and later firings
// overwrite what the last one left: an unfinished course restarts at 14.
TEST_F(ScheduleTest, EventsFireTheirDrawnDelayAfterArming) {
    // armDraws are used up by the pass that arms the event and give the delay; fireDraws are used
    // up by the pass that fires it and give its content, where that is drawn, and the next
    // interval.
    struct Case {
        const char* what;
        float distance;
        void (*unarm)(RunDirector&);
        std::vector<int> armDraws;
        float delay;
        std::vector<int> fireDraws;
        bool (*fired)(const RunDirector&);
        float (*next)(const RunDirector&);
        float interval;
    };
    // Two results are not the bare draw. Long pieces add the number of pieces to the interval, so
    // draws 1 and 25 make 26 s. Stretch A adds its straight count to the first delay, so a draw of
    // 3 with a count of -1 makes 2 s.
    const Case cases[] = {
        {"course",
         3000.1f,
         [](RunDirector& d) {
             d.courseArmed = false;
             // A leftover of 5 tells replacing from adding: the firing must leave 14, not 19.
             d.coursePiecesLeft = 5;  // an unfinished course
         },
         {10},
         10,
         {30},
         [](const RunDirector& d) { return d.coursePiecesLeft == 14; },
         [](const RunDirector& d) { return d.courseTime; },
         30},
        {"long pieces below 1500",
         250.1f,
         [](RunDirector& d) { d.longPiecesArmed = false; },
         {44},
         44,
         {1, 25},
         [](const RunDirector& d) { return d.longPiecesDue == 1; },
         [](const RunDirector& d) { return d.longPiecesTime; },
         25 + 1},
        {"stretch A: the delay adds the stretch's last count",
         550.1f,
         [](RunDirector& d) {
             d.stretchAArmed = false;
             d.stretchAStraights = -1;  // the last stretch closed
         },
         {3},
         3 - 1,
         {14, 44},
         [](const RunDirector& d) { return d.stretchAStartDue && d.stretchAStraights == 14; },
         [](const RunDirector& d) { return d.stretchATime; },
         44},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.unarm(*director);
        for (int v : c.armDraws)
            draws->QueueInt(v);
        At(c.distance);
        EXPECT_FLOAT_EQ(c.next(*director), Now() + c.delay);
        // The waits enclose the due time: for a delay of 10 s, 594 frames reach 9.9 s and 12 more
        // reach 10.1 s. The pass in between must neither fire nor consume a number.
        Wait(c.delay - 0.1);
        At(c.distance);
        EXPECT_FALSE(c.fired(*director));
        Wait(0.2);
        for (int v : c.fireDraws)
            draws->QueueInt(v);
        At(c.distance);
        EXPECT_TRUE(c.fired(*director));
        EXPECT_FLOAT_EQ(c.next(*director), Now() + c.interval);
        EXPECT_EQ(draws->pendingInts(), 0u);
    }
}

// Below 1500 one long piece, beyond it two or three; at exactly 1500 nothing fires at that call.
TEST_F(ScheduleTest, LongPiecesByDistance) {
    struct Case {
        float distance;
        std::vector<int> draws;
        int due;
        float next;  // seconds from now; 0: unchanged
    };
    // At 1501 the draws 3 and 25 give three pieces and 28 s. At exactly 1500 neither side of the
    // test applies, so nothing is drawn and the time stays 0, which leaves the event due for a
    // later pass.
    for (const Case& c :
         {Case{1499, {1, 30}, 1, 31}, Case{1500, {}, 0, 0}, Case{1501, {3, 25}, 3, 28}}) {
        SCOPED_TRACE(c.distance);
        SetUp();
        // The event is already armed by the fixture, so this replaces the far-off time and the
        // pass fires without an arming draw.
        director->longPiecesTime = 0;
        for (int v : c.draws)
            draws->QueueInt(v);
        At(c.distance);
        EXPECT_EQ(director->longPiecesDue, c.due);
        EXPECT_FLOAT_EQ(director->longPiecesTime, c.next > 0 ? Now() + c.next : 0.0f);
        EXPECT_EQ(draws->pendingInts(), 0u);
    }
}

// The first hit object at the first call, the next after an interval by the saved level; none
// at level 0.
TEST_F(ScheduleTest, HitObjectIntervalsByLevel) {
    // The cases fit a base plus the draw: 25 at level 1, 15 at levels 2 and 3, 12 at levels 4 and
    // 5. The draw may be negative at the top levels, so -5 gives 7 s.
    struct Case {
        int level;
        int draw;
        float interval;
    };
    for (const Case& c : {Case{1, 0, 25}, Case{1, 9, 34}, Case{2, 0, 15}, Case{3, 9, 24},
                          Case{4, -5, 7}, Case{4, 9, 21}, Case{5, -5, 7}, Case{5, 4, 16}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " draw " << c.draw);
        SetUp();
        director->hitObjectLevel = c.level;
        Draw({c.draw});
        At(0);
        EXPECT_TRUE(director->hitObjectDue);
        EXPECT_FLOAT_EQ(director->hitObjectTime, Now() + c.interval);
    }
    // The fixture's level is 0, and the time staying at 0 shows that nothing was even scheduled.
    SetUp();
    At(0);
    EXPECT_FALSE(director->hitObjectDue);
    EXPECT_FLOAT_EQ(director->hitObjectTime, 0.0f);
}

// One pending pickup per interval whatever the call rate, the first at the first call; an
// interval of 0 or less (a speed power-up taking 0.15 s off a short one) counts as 0.1 s.
TEST_F(ScheduleTest, PendingPickupsOnePerIntervalWhateverTheCallRate) {
    // The bounds allow for waiting until the next call. With calls in every third frame, 0.5 s can
    // stretch from 30 to 33 frames, which still gives 19 pickups in 600 frames. At 0.1 s a gap of
    // 6 or 7 frames gives about 100 or 86.
    struct Case {
        float interval;
        int callsPerFrame;
        int frameStride;  // call in every n-th frame
        int low, high;    // pickups in 10 s
    };
    for (const Case& c :
         {Case{0.5f, 1, 1, 19, 21}, Case{0.5f, 8, 1, 19, 21}, Case{0.5f, 1, 3, 19, 21},
          Case{0.0f, 4, 1, 85, 101}, Case{-0.25f, 1, 1, 85, 101}}) {
        SCOPED_TRACE(testing::Message() << c.interval << " s, " << c.callsPerFrame << " x every "
                                        << c.frameStride << " frames");
        SetUp();
        director->pickupInterval = c.interval;
        for (int frame = 0; frame < 600; ++frame) {
            if (frame % c.frameStride == 0) {
                // Repeated calls within a frame share one clock value, so they must not add
                // pickups.
                for (int i = 0; i < c.callsPerFrame; ++i)
                    At(10);
            }
            engine->Step(test::kFrame);
        }
        EXPECT_GE(director->pendingPickups, c.low);
        EXPECT_LE(director->pendingPickups, c.high);
    }
}

// A run that stays below distance 50: no density step, no carrier, no road event; hit objects,
// pending pickups and the prop permission still come, and forced special content ends on time.
TEST_F(ScheduleTest, BelowDistanceFiftyOnlyTheTimedPermissionsCome) {
    RunDirector& d = *director;
    // Undoes the fixture's arming and sets the times to 0, so that the distance is all that keeps
    // the road events from coming.
    d.turnRunArmed = d.courseArmed = d.longPiecesArmed = d.stretchAArmed = d.stretchBArmed = false;
    d.turnRunTime = d.courseTime = d.longPiecesTime = d.stretchATime = d.stretchBTime = 0;
    d.hitObjectLevel = 1;
    d.propSpawnDue = false;
    d.carrierAllowed = false;
    d.ForceSpecialContent();
    // Twenty seconds outlast the 12 s prop interval and the 15 s in carrierTime, so the missing
    // carrier permission is due to the distance and not to the clock.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        // Frame 177 is 2.95 s in, just before the forced content runs out at 3 s.
        if (frame == 60 * 3 - 3) {
            EXPECT_TRUE(d.forceSpecial) << "before 3 s";
        }
        At(49.9f);
        engine->Step(test::kFrame);
    }
    EXPECT_FALSE(d.forceSpecial);
    EXPECT_TRUE(d.hitObjectDue);
    EXPECT_TRUE(d.propSpawnDue);
    EXPECT_GE(d.pendingPickups, 38);  // one per 0.5 s, each at the first frame after it
    EXPECT_FLOAT_EQ(d.sampledSpeed, 31.0f);
    EXPECT_FALSE(d.carrierAllowed);
    EXPECT_EQ(d.density, 0);
    EXPECT_FALSE(d.turnRunArmed || d.courseArmed || d.longPiecesArmed || d.stretchAArmed ||
                 d.stretchBArmed);
    EXPECT_EQ(d.turnRunTurns + d.coursePiecesLeft + d.longPiecesDue, 0);
    EXPECT_FALSE(d.stretchAStartDue || d.stretchBStartDue);
}

// With both turn counts at 2, more than ten straights let the next right turn through, with one
// log line each time.
TEST_F(ScheduleTest, UnblocksTheTurnCountersAfterElevenStraights) {
    std::vector<std::string> lines;
    // The sink is attached to this engine's log, so the cases below share the engine and reset the
    // counters themselves instead of calling SetUp.
    engine->log().AddSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    struct Case {
        int straights;
        int rightsAfter;
        size_t lines;
    };
    for (const Case& c : {Case{10, 2, 0}, Case{11, 1, 1}}) {
        SCOPED_TRACE(c.straights);
        lines.clear();
        director->leftTurnCount = director->rightTurnCount = 2;
        director->straightCount = c.straights;
        At(100);
        // The second pass must do nothing: once the right count has dropped to 1, the two counts
        // are no longer both 2. Otherwise the count would fall to 0 and a second line would be
        // logged.
        At(100);
        EXPECT_EQ(director->rightTurnCount, c.rightsAfter);
        EXPECT_EQ(director->leftTurnCount, 2);
        ASSERT_EQ(lines.size(), c.lines);
        if (c.lines) {
            EXPECT_EQ(lines[0], ids::CounterResetMessage);
        }
    }
}

// Stretches never nest and never open twice: while either is being built or due to open, a
// firing waits 5..14 s more; so does stretch B's first arming, which then opens at once.
TEST_F(ScheduleTest, StretchesNeverNest) {
    struct Case {
        const char* what;
        void (*setup)(RunDirector&);
        bool stretchA;  // the firing looked at: A, else B
        bool postponed;
    };
    // The straight count alone does not tell whether a stretch is under way. With the active flag
    // set, counts of 0 and -1 both block, being the last straight and the closing build; with the
    // flag clear, -1 is a closed stretch and lets the other open.
    const Case cases[] = {
        {"A with nothing under way opens", [](RunDirector&) {}, true, false},
        {"A inside B's last straight",
         [](RunDirector& d) {
             d.stretchBActive = true;
             d.stretchBStraights = 0;
         },
         true, true},
        {"A inside A's last straight",
         [](RunDirector& d) {
             d.stretchAActive = true;
             d.stretchAStraights = 0;
         },
         true, true},
        {"A while B is due to open", [](RunDirector& d) { d.stretchBStartDue = true; }, true, true},
        {"A while B counts", [](RunDirector& d) { d.stretchBStraights = 3; }, true, true},
        {"B with nothing under way opens", [](RunDirector& d) { d.stretchAStraights = -1; }, false,
         false},
        {"B while A is due to open", [](RunDirector& d) { d.stretchAStartDue = true; }, false,
         true},
        {"B inside A's closing build",
         [](RunDirector& d) {
             d.stretchAActive = true;
             d.stretchAStraights = -1;
         },
         false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        c.setup(*director);
        (c.stretchA ? director->stretchATime : director->stretchBTime) = 0;
        // Bound after SetUp so that they refer to the current director, and as references so that
        // they show what the pass changes. The values before the pass are therefore copied below.
        bool& due = c.stretchA ? director->stretchAStartDue : director->stretchBStartDue;
        int& straights = c.stretchA ? director->stretchAStraights : director->stretchBStraights;
        const float& next = c.stretchA ? director->stretchATime : director->stretchBTime;
        const bool dueBefore = due;
        const int straightsBefore = straights;
        if (c.postponed) {
            // A postponed firing takes one number, the seconds to wait, and leaves the stretch
            // alone. One that opens takes two: 9 straights, then 20 s to the next firing.
            Draw({7});
        } else {
            Draw({9, 20});
        }
        At(2000);
        EXPECT_FLOAT_EQ(next, Now() + (c.postponed ? 7 : 20));
        EXPECT_EQ(due, c.postponed ? dueBefore : true);
        EXPECT_EQ(straights, c.postponed ? straightsBefore : 9);
        EXPECT_EQ(draws->pendingInts(), 0u);
    }

    // Distance passing 1500 inside stretch A: stretch B waits until A has closed, then arms and
    // opens at once.
    SetUp();
    RunDirector& d = *director;
    d.stretchBArmed = false;
    d.stretchAActive = true;
    d.stretchAStraights = 2;
    // Given a value other than 1 so that the reset by the opening pass is visible at the end.
    d.tilesSinceSpecial = 4;
    // No time passes between these passes, yet each draws a new wait. An unarmed stretch B is
    // tried again at every pass beyond 1500, without regard to the time it was given.
    for (int straights : {2, 0}) {
        d.stretchAStraights = straights;
        Draw({11});
        At(1600);
        EXPECT_FALSE(d.stretchBArmed) << straights;
        EXPECT_FLOAT_EQ(d.stretchBTime, Now() + 11);
    }
    d.stretchAActive = false;
    d.stretchAStraights = -1;
    // Stretch B opens although its last wait still has 11 s to run, because A has closed. The
    // draws come in another order than in a later firing: arming takes the 30 s interval first,
    // and the opening then takes the 8 straights.
    Draw({30, 8});
    At(1600);
    EXPECT_TRUE(d.stretchBArmed);
    EXPECT_TRUE(d.stretchBStartDue);
    EXPECT_EQ(d.stretchBStraights, 8);
    EXPECT_FLOAT_EQ(d.stretchBTime, Now() + 30);
    EXPECT_EQ(d.tilesSinceSpecial, 1);
}

}  // namespace
}  // namespace sb
