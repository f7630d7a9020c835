// The intro runs as the director plays them: lesson timelines from a saved RunIntroStep, the
// queued events, the saves, the intro form, and the one reload after a crash.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/core/Json.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/prefs/Prefs.h"
#include "run/PlayerRunController.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"
#include "world/RunDirector.h"
#include "world/TutorialHints.h"

namespace sb {
namespace {

constexpr const char* kScene = R"({"objects": [
  {"name": "PlayerObject", "components": [{"type": "PlayerRunController"}]},
  {"name": "DirectorObject", "components": [{"type": "RunDirector"}]},
  {"name": "HintsObject", "components": [{"type": "TutorialHints"}]}
]})";

struct Timed {
    int value;
    double time;
};

// A scene with the director, the player and the hints; records the hints shown, the events
// queued (taken at once, as a consumer would) and the preference saves with the saved step.
struct IntroRig {
    std::unique_ptr<Engine> engine;
    RunDirector* director = nullptr;
    PlayerRunController* player = nullptr;
    std::vector<Timed> hints;
    std::vector<Timed> events;
    std::vector<Timed> saves;  // the RunIntroStep in memory at each save
    std::vector<std::string> levels;

    explicit IntroRig(std::optional<int> saved) {
        EngineOptions options;
        options.quietLog = true;
        engine = std::make_unique<Engine>(options);
        if (saved) engine->prefs().SetInt(keys::RunIntroStep, *saved);
        engine->trace().SetListener([this](const Json& e) {
            const double t = e["t"].get<double>();
            if (e["kind"] == "hint") hints.push_back({e["step"].get<int>(), t});
            if (e["kind"] == "prefs-save")
                saves.push_back({engine->prefs().GetInt(keys::RunIntroStep.name, -1), t});
            if (e["kind"] == "level") levels.push_back(e["name"]);
        });
        test::AddSceneText(*engine, kScene);
        director = engine->scene().Find(ids::DirectorObject)->GetComponent<RunDirector>();
        player = engine->scene().Find(ids::PlayerObject)->GetComponent<PlayerRunController>();
    }
    double Now() const { return engine->time().time(); }
    void RunUntil(double seconds) {
        while (Now() < seconds) {
            engine->Step(test::kFrame);
            if (director && director->eventQueued) {
                events.push_back({director->TakePendingEvent(), Now()});
            }
        }
    }
};

void ExpectTimeline(const std::vector<Timed>& got, const std::vector<Timed>& want,
                    const char* what) {
    ASSERT_EQ(got.size(), want.size()) << what;
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(got[i].value, want[i].value) << what << " #" << i;
        // Ticks come every 0.02 s on frames of 1/60 s: a wait ends up to two frames late.
        EXPECT_NEAR(got[i].time, want[i].time, 0.08) << what << " #" << i;
    }
}

// From the saved step 0, 3 and 5: the hints, the queued kinds and the saves, one instance playing
// at a time (every hint once). The start routine's 1.5 s come first, then 3 s to the first hint.
TEST(IntroRunTest, LessonTimelinesFromTheSavedStep) {
    struct Case {
        std::optional<int> saved;
        double until;
        std::vector<Timed> hints;
        std::vector<Timed> events;
        std::vector<Timed> saves;
        bool introRunAtEnd;
    };
    const std::vector<Case> cases{
        // First ever: hint 1 (saved 1, not yet stored), lesson 1 at 7.5 s, its end 5 s after its
        // last jump (stored 2), lesson 2 3 + 2 s later.
        {std::nullopt,
         26.0,
         {{1, 4.52}, {5, 7.52}, {3, 19.84}, {6, 24.86}},
         {{1, 10.02}, {1, 12.32}, {1, 14.82}, {2, 25.86}},
         {{2, 19.84}},
         true},
        // Lesson 3: hint 4 and 1 s later hint 8 with the left turn, 3 s on hint 15 with the right
        // turn, 3.5 s on hint 9; its end 6 s after the right turn.
        {3,
         18.5,
         {{4, 4.52}, {8, 5.52}, {15, 8.54}, {9, 12.04}, {3, 14.56}},
         {{5, 5.54}, {6, 8.54}},
         {{4, 14.56}},
         true},
        // Lesson 5, then the end of the sequence: hint 20 and a normal run.
        {5,
         20.0,
         {{4, 4.52}, {16, 6.52}, {3, 13.54}, {20, 16.58}},
         {{4, 6.52}, {4, 8.54}},
         {{6, 13.54}},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.value_or(-1));
        IntroRig rig(c.saved);
        rig.RunUntil(c.until);
        ExpectTimeline(rig.hints, c.hints, "hints");
        ExpectTimeline(rig.events, c.events, "events");
        ExpectTimeline(rig.saves, c.saves, "saves");
        EXPECT_EQ(rig.director->introRun, c.introRunAtEnd);
        EXPECT_TRUE(rig.levels.empty());
    }
}

// While the intro runs the player stands at distance 0 at speed 28 and the counters are held;
// once the lessons are done the run is a normal run with four straights to go.
TEST(IntroRunTest, IntroFormHeldUntilTheSequenceEnds) {
    IntroRig rig(5);
    rig.RunUntil(10.0);
    const RunPlayer::Counters held = rig.player->ReadCounters();
    EXPECT_FLOAT_EQ(held.distance, 0.0f);
    EXPECT_FLOAT_EQ(held.speed, RunDirector::kIntroSpeed);
    EXPECT_EQ(rig.director->density, RunDirector::kIntroDensity);
    EXPECT_EQ(rig.director->tilesSinceSpecial, 0);

    rig.RunUntil(16.6);
    EXPECT_FALSE(rig.director->introRun);
    EXPECT_EQ(rig.director->straightCount, 4);
    const size_t shown = rig.hints.size();
    rig.RunUntil(20.0);
    EXPECT_EQ(rig.hints.size(), shown) << "no instance starts after the sequence";
}

// A crash 1 s into lesson 2 loads RunScene once, 1.5 s later, however many instances see it; the
// cut lesson is not counted and nothing is saved.
TEST(IntroRunTest, ACrashReloadsTheSceneOnce) {
    IntroRig rig(2);
    rig.RunUntil(7.5);  // lesson 2 began at 6.5 s
    ASSERT_EQ(rig.hints.back().value, 6);
    rig.player->crashed = true;
    const double crash = rig.Now();
    rig.RunUntil(crash + 1.4);
    EXPECT_TRUE(rig.levels.empty());
    EXPECT_TRUE(rig.director->introReloadStarted);
    rig.director = nullptr;  // the scene goes with the load
    rig.RunUntil(crash + 3.0);
    EXPECT_EQ(rig.levels, std::vector<std::string>{std::string(ids::RunScene)});
    EXPECT_EQ(rig.engine->prefs().GetInt(keys::RunIntroStep.name, -1), 2);
    EXPECT_TRUE(rig.saves.empty());
}

}  // namespace
}  // namespace sb
