/*
 * Boots the game's first level in a real Engine and checks what start-up leaves behind:
 * preferences in memory and on disk, the splash picture, and the order and timing of service
 * calls. Each test builds an engine with MakeEngine, sets the preferences, screen size or frame
 * rate that start-up is to find, and only then calls Run, which starts the engine and steps it.
 * Trace events collect in the fixture, and the time and call helpers search them afterwards.
 * Engines made within one test share a data directory, so a later one starts from what an earlier
 * one saved.
 */
#include "frontend/AppBootstrap.h"

#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/input/Input.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/ScreenTexture.h"
#include "platform/render/ShaderLibrary.h"
#include "shared/Identifiers.h"
#include "shared/PrefKeys.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

class AppBootstrapTest : public ::testing::Test {
protected:
    void SetUp() override {
        tempDir = std::make_unique<test::TempDir>("sb-bootstrap");
        dataDir = tempDir->path();
    }
    void TearDown() override { tempDir.reset(); }

    // The listener is set before Start so that start-up's own events are caught. It captures the
    // fixture, so the engine must not outlive it.
    std::unique_ptr<Engine> MakeEngine(NetworkKind network = NetworkKind::None) {
        auto engine = std::make_unique<Engine>(EngineOptions{.contentDir = SB_CONTENT_DIR,
                                                             .dataDir = dataDir,
                                                             .network = network,
                                                             .quietLog = true});
        engine->trace().SetListener([this](const Json& e) { events.push_back(e); });
        return engine;
    }

    // Starts the game's first level and runs `frames` frames.
    static void Run(Engine& engine, int frames) {
        // A failed ASSERT returns from Run alone; the calling test carries on with its next line.
        ASSERT_TRUE(engine.Start());
        ASSERT_EQ(engine.scene().loadedLevelName(), ids::StartupScene);
        test::StepFrames(engine, frames);
    }

    // The preferences file as a fresh store reads it.
    int32_t FileInt(std::string_view key) {
        // A separate store opened on the same file sees what has been saved, not the values the
        // running engine still holds in memory.
        Log log;
        log.SetStderrEnabled(false);
        return Prefs(dataDir / "prefs.json", log).GetInt(key);
    }

    // Game time of the first trace event of `kind` whose `field` is `value`; -1 when none.
    double TimeOf(std::string_view kind, std::string_view field, std::string_view value) const {
        // The field is looked for before it is read, since events of one kind need not all carry
        // it.
        for (const Json& e : events)
            if (e["kind"] == kind && e.contains(field) && e[std::string(field)] == value)
                return e["t"].get<double>();
        return -1;
    }
    // "service.call" of every service event for the ad and leaderboard services, in order.
    std::vector<std::string> OutsideServiceCalls() const {
        std::vector<std::string> calls;
        for (const Json& e : events) {
            if (e["kind"] != "service") continue;
            std::string service = e["service"];
            // Filtering is by exclusion, so a call to any other service also lands in the list and
            // breaks the exact comparison in the network test.
            if (service == "deviceInfo") continue;
            calls.push_back(service + "." + e["call"].get<std::string>());
        }
        return calls;
    }
    // The launch-count log line marks time zero for the delays measured below. The match is on the
    // message's opening words, so rewording that message makes this return -1.
    double StartTime() const {
        for (const Json& e : events)
            if (e["kind"] == "log" && e["message"].get<std::string>().starts_with("Launch count"))
                return e["t"].get<double>();
        return -1;
    }

    std::unique_ptr<test::TempDir> tempDir;  // declared first: removed last
    fs::path dataDir;
    // In order of arrival, and kept from one engine to the next until a test clears it.
    std::vector<Json> events;
};

TEST_F(AppBootstrapTest, FirstStartWritesTheDefaultsOnceAndCountsLaunches) {
    {
        auto engine = MakeEngine();
        // Set away from 60 so that the later check proves start-up changed it.
        engine->time().setTargetFrameRate(30);
        // 30 frames are about 0.5 s, enough for the menu, which loads about 0.2 s after start-up
        // begins when there is no network.
        Run(*engine, 30);
        EXPECT_EQ(engine->scene().loadedLevelName(), ids::MainMenuScene);
        EXPECT_EQ(engine->time().targetFrameRate(), 60);
        EXPECT_EQ(engine->shaders().warmUpCount(), 1);
        Prefs& prefs = engine->prefs();
        EXPECT_EQ(prefs.GetInt(keys::LaunchCount), 1);
        EXPECT_EQ(prefs.GetInt(keys::FirstRunDone), 1);
        EXPECT_EQ(prefs.GetInt(keys::VehicleOwnedKey(6)), 1);
        EXPECT_EQ(prefs.GetInt(keys::SoundEnabled), 1);
        EXPECT_EQ(prefs.GetInt(keys::MusicEnabled), 1);
        EXPECT_EQ(prefs.GetInt(keys::SelectedVehicleIndex), 6);
        EXPECT_EQ(prefs.GetInt(keys::SecondChanceCount), 3);
        // Nothing is saved by the start-up itself.
        EXPECT_FALSE(fs::exists(dataDir / "prefs.json"));
        engine->Shutdown();  // an orderly quit saves
        EXPECT_EQ(FileInt(keys::LaunchCount), 1);
        EXPECT_EQ(FileInt(keys::SecondChanceCount), 3);
    }
    {
        // The player has since changed settings and spent things; the defaults stay unwritten.
        auto engine = MakeEngine();
        // These values differ from the defaults 1, 3 and 6, so a second writing of the defaults
        // would show in the checks below.
        engine->prefs().SetInt(keys::SoundEnabled, 0);
        engine->prefs().SetInt(keys::SecondChanceCount, 0);
        engine->prefs().SetInt(keys::SelectedVehicleIndex, 3);
        Run(*engine, 30);
        Prefs& prefs = engine->prefs();
        EXPECT_EQ(prefs.GetInt(keys::LaunchCount), 2);
        EXPECT_EQ(prefs.GetInt(keys::SoundEnabled), 0);
        EXPECT_EQ(prefs.GetInt(keys::SecondChanceCount), 0);
        EXPECT_EQ(prefs.GetInt(keys::SelectedVehicleIndex), 3);
        EXPECT_EQ(FileInt(keys::LaunchCount), 1);  // until the next save
        engine->Shutdown();
        EXPECT_EQ(FileInt(keys::LaunchCount), 2);
        EXPECT_EQ(FileInt(keys::SoundEnabled), 0);
    }
}

TEST_F(AppBootstrapTest, LaunchCountSaturates) {
    auto engine = MakeEngine();
    // Already at the limit, so counting this launch must leave the value where it is.
    engine->prefs().SetInt(keys::LaunchCount, keys::kMax);
    Run(*engine, 2);
    EXPECT_EQ(engine->prefs().GetInt(keys::LaunchCount), keys::kMax);
}

TEST_F(AppBootstrapTest, WideScreensGetTheLargeSplash) {
    struct Case {
        int width;
        bool large;
    };
    // The two widths sit on either side of the limit: 700 keeps the scene's splash, 701 takes the
    // large one.
    for (Case c : {Case{700, false}, Case{701, true}}) {
        auto engine = MakeEngine();
        engine->input().SetScreenSize(c.width, 1136);
        // A single frame, because the bootstrap object is looked up next and the menu level
        // replaces this one soon after.
        Run(*engine, 1);
        GameObject* bootstrap = engine->scene().Find("AppBootstrap");
        ASSERT_NE(bootstrap, nullptr);
        auto* component = bootstrap->GetComponent<AppBootstrap>();
        ASSERT_TRUE(component && component->splashObject);
        auto* splash = component->splashObject->GetComponent<ScreenTexture>();
        ASSERT_NE(splash, nullptr);
        ASSERT_NE(splash->texture(), nullptr);
        Rect inset = splash->pixelInset();
        if (c.large) {
            EXPECT_EQ(splash->texture(), component->largeSplashTexture);
            EXPECT_EQ(splash->texture()->name(), "SplashLarge");
            // The offsets are minus half the size, -320/2 and -480/2, which centres the picture on
            // the point the inset is measured from.
            EXPECT_EQ(inset.x, -160);
            EXPECT_EQ(inset.y, -240);
            EXPECT_EQ(inset.width, 320);
            EXPECT_EQ(inset.height, 480);
        } else {
            EXPECT_EQ(splash->texture()->name(), "Splash");  // the scene's values
            EXPECT_EQ(inset.width, 640);
            EXPECT_EQ(inset.height, 960);
        }
    }
}

TEST_F(AppBootstrapTest, ServicesStartOnlyOnALocalAreaNetwork) {
    struct Case {
        NetworkKind network;
        std::vector<std::string> calls;
        double menuAfter;  // seconds of game time after the start-up began
    };
    // A carrier connection behaves like none at all. On a local network the menu waits 0.3 s
    // longer, from 0.2 s to 0.5 s.
    const Case cases[] = {
        {NetworkKind::None, {}, 0.2},
        {NetworkKind::Carrier, {}, 0.2},
        {NetworkKind::Lan,
         {"interstitialAds.Start", "interstitialAds.CacheInterstitial",
          "interstitialAds.CacheMoreApps", "leaderboard.Authenticate"},
         0.5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.network));
        // TimeOf and StartTime return the first match, so events left from the previous case would
        // give that case's times.
        events.clear();
        auto engine = MakeEngine(c.network);
        // 45 frames are about 0.75 s, past the slowest case's 0.5 s.
        Run(*engine, 45);
        EXPECT_EQ(engine->scene().loadedLevelName(), ids::MainMenuScene);
        EXPECT_EQ(OutsideServiceCalls(), c.calls);
        const double start = StartTime();
        // Stops here when the start was not found, as -1 would shift every difference below by a
        // second or more.
        ASSERT_GE(start, 0);
        // Events fall on frame steps, so a delay may be off by up to one frame.
        const double frame = test::kFrame;
        EXPECT_NEAR(TimeOf("level", "name", ids::MainMenuScene) - start, c.menuAfter, frame);
        if (c.network == NetworkKind::Lan) {
            // The ads start at 0.2 s, when the menu would otherwise load; caching and sign-in
            // follow 0.3 s later, together with the menu.
            EXPECT_NEAR(TimeOf("service", "call", "Start") - start, 0.2, frame);
            EXPECT_NEAR(TimeOf("service", "call", "CacheInterstitial") - start, 0.5, frame);
            EXPECT_NEAR(TimeOf("service", "call", "Authenticate") - start, 0.5, frame);
        }
    }
}

}  // namespace
}  // namespace sb
