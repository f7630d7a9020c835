#pragma once
// Everything the `switchback` command line says, parsed (see CommandLine). Shared by the headless
// runner and the desktop front end.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/DateTime.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/headless/PrefSetting.h"

namespace sb {

struct RunnerOptions {
    bool headless = false;
    bool help = false;
    bool version = false;

    std::string scene;              // empty: the first level of the content settings
    std::optional<double> seconds;  // real seconds to run (headless)
    std::optional<int64_t> frames;  // frames to run (headless)
    uint32_t seed = 1;
    std::filesystem::path contentDir;  // empty: the build's content folder
    std::filesystem::path dataDir;     // empty: the default data directory (DataDirectory)
    std::filesystem::path inputFile;   // input script
    std::filesystem::path dumpFile;    // state dump written at the end of the run
    std::filesystem::path traceFile;   // JSON-lines event stream
    std::vector<PrefSetting> prefs;    // --set, in command-line order
    int deviceGeneration = 0;
    // The wall clock's local date and time at the first frame; it runs on with the real time.
    // None: the machine's clock.
    std::optional<DateTime> now;
    NetworkKind network = NetworkKind::Lan;
    std::optional<PurchaseOutcome> storeOutcome;  // none: the settings' store.outcome
    std::filesystem::path screenshotFile;         // desktop: where to save a picture of the window
    bool fixedStep = false;                       // desktop: frames of exactly 1/60 s, unpaced
    bool fullscreen = false;                      // desktop
    int windowWidth = 0, windowHeight = 0;        // desktop: window size in points; 0: the default
    // The game's test driver plays the run through the input queue (the executable supplies it).
    bool bot = false;
    // The driver starts playing at this real time (seconds from the start); input scripts take
    // the bot's swipes from such a run, after their own earlier steps.
    double botFrom = 0.0;
    std::filesystem::path statsFile;  // soak statistics, one row per minute of game time
    // desktop: render this many real seconds as fast as possible and print the frame rate
    std::optional<double> benchmarkRenderSeconds;

    // Frames to run: --frames, or --seconds × 60 rounded to the nearest frame; none: until the
    // game quits.
    std::optional<int64_t> frameLimit() const;
    // The options as the trace's "run-start" event shows them.
    Json ToJson() const;

    bool operator==(const RunnerOptions&) const = default;
};

const char* NetworkKindName(NetworkKind kind);

}  // namespace sb
