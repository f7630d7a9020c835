#pragma once
// Runs the game as the `switchback` command line asks, on a given backend: builds the engine
// (content folder, data directory, seed, device facts), opens the trace, writes the --set
// preferences, loads the start-up level, runs the application loop, then writes the state dump.
//
// Trace events added here: "run-start" (the options, before the level loads), "sound" (a voice
// started or stopped: "action" "start"/"stop", "clip", "voice", and "reason" for stops) and
// "run-end" ("frames", "exitCode").
//
// Frame drivers given by the caller (the game's bot) run every frame; with --stats the runner adds
// its own FrameStatsRecorder after them.
#include <filesystem>
#include <span>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/headless/PrefSetting.h"
#include "platform/headless/RunnerOptions.h"

namespace sb {

class Backend;
class FrameDriver;
class Prefs;

class Runner {
public:
    // Returns the process exit status: 0 after a run; 1 when the content or the start-up level
    // cannot be loaded, the backend cannot open or the dump cannot be written; 2 when the data
    // directory, the trace file or the stats file named on the command line cannot be used; 3
    // (Application::kSaveFailedStatus) when the preferences could not be saved at quit (the dump
    // is still written). Faults go to stderr.
    static int Run(const RunnerOptions& options, Backend& backend,
                   std::span<FrameDriver* const> drivers = {});

    static EngineOptions MakeEngineOptions(const RunnerOptions& options,
                                           const std::filesystem::path& dataDir);
    static void ApplyPrefs(const std::vector<PrefSetting>& settings, Prefs& prefs);
};

}  // namespace sb
