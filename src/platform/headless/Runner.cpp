/*
 * Carries one run from parsed options to exit status. Run resolves the data directory, builds the
 * engine, opens the output files, applies the preferences and starts the level before it hands
 * control to the application loop; the state dump comes last. Failures are reported on stderr and
 * turned into a status. Once "run-start" is traced, the returns go through one closing step that
 * writes "run-end" and shuts the trace.
 */
#include "platform/headless/Runner.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <variant>

#include <fmt/format.h>

#include "platform/app/Application.h"
#include "platform/app/Backend.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/RunningWallClock.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"
#include "platform/headless/FrameStatsRecorder.h"
#include "platform/headless/StateDump.h"
#include "platform/prefs/DataDirectory.h"
#include "platform/prefs/Prefs.h"

namespace sb {

namespace {

void Complain(const std::string& message) {
    std::fprintf(stderr, "switchback: %s\n", message.c_str());
}

}  // namespace

// The data directory comes in separately because options.dataDir may be empty; the caller passes
// the resolved one.
EngineOptions Runner::MakeEngineOptions(const RunnerOptions& options,
                                        const std::filesystem::path& dataDir) {
    EngineOptions e;
    e.contentDir = options.contentDir;
    e.dataDir = dataDir;
    e.seed = options.seed;
    e.deviceGeneration = options.deviceGeneration;
    e.network = options.network;
    e.storeOutcome = options.storeOutcome;
    return e;
}

// Settings are written in list order, so for a key given twice the later value is written last.
// The variant's type picks the setter; whatever is neither int32_t nor float goes to SetString.
void Runner::ApplyPrefs(const std::vector<PrefSetting>& settings, Prefs& prefs) {
    for (const PrefSetting& s : settings) {
        std::visit(
            [&](const auto& v) {
                using V = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<V, int32_t>) {
                    prefs.SetInt(s.key, v);
                } else if constexpr (std::is_same_v<V, float>) {
                    prefs.SetFloat(s.key, v);
                } else {
                    prefs.SetString(s.key, v);
                }
            },
            s.value);
    }
}

int Runner::Run(const RunnerOptions& options, Backend& backend,
                std::span<FrameDriver* const> drivers) {
    std::filesystem::path dataDir;
    try {
        dataDir = DataDirectory::Resolve(options.dataDir);
    } catch (const std::exception& e) {
        Complain(e.what());
        // Status 2 blames the command line, so it applies only when a directory was named there;
        // failing to resolve the default one gives 1.
        return options.dataDir.empty() ? 1 : 2;
    }

    std::unique_ptr<Engine> engine;
    try {
        engine = std::make_unique<Engine>(MakeEngineOptions(options, dataDir));
    } catch (const std::exception& e) {
        Complain(fmt::format("cannot load the content: {}", e.what()));
        return 1;
    }

    if (options.now)
        engine->SetClock(std::make_unique<RunningWallClock>(*options.now, engine->time()));

    Trace& trace = engine->trace();
    if (!options.traceFile.empty() && !trace.Open(options.traceFile)) {
        Complain(fmt::format("--trace: cannot create {}", options.traceFile.string()));
        return 2;
    }
    // A copy of the caller's list, so that the stats recorder can go after the caller's drivers.
    // The list holds a plain pointer to `stats`, which therefore has to live until the loop
    // returns.
    std::vector<FrameDriver*> frameDrivers(drivers.begin(), drivers.end());
    FrameStatsRecorder stats;
    if (!options.statsFile.empty()) {
        if (!stats.Open(options.statsFile)) {
            Complain(fmt::format("--stats: cannot create {}", options.statsFile.string()));
            return 2;
        }
        frameDrivers.push_back(&stats);
    }
    Json start = options.ToJson();
    // These replace the paths as typed, which may be empty, with the ones the run uses.
    start["content"] = engine->options().contentDir.string();
    start["dataDir"] = dataDir.string();
    trace.Event("run-start", {{"options", std::move(start)}});

    // Set before the level starts, so that sounds begun while it loads are traced too. The hook
    // refers to the engine's trace and has to be removed before the trace closes.
    engine->audio().SetEventHook([&trace](const VoiceEvent& e) {
        Json fields = {{"action", e.kind == VoiceEventKind::Started ? "start" : "stop"},
                       {"clip", e.clip},
                       {"voice", e.voice}};
        if (e.kind == VoiceEventKind::Stopped) fields["reason"] = VoiceStopReasonName(e.reason);
        trace.Event("sound", std::move(fields));
    });

    // The order matters: "run-end" needs the trace still open, and the hook goes before Close so
    // that no later voice event reaches a closed trace.
    auto end = [&](int code) {
        trace.Event("run-end", {{"frames", engine->time().frameCount()}, {"exitCode", code}});
        engine->audio().SetEventHook(nullptr);
        trace.Close();
        return code;
    };

    ApplyPrefs(options.prefs, engine->prefs());
    if (!engine->Start(options.scene)) {
        Complain(options.scene.empty()
                     ? std::string("cannot load the start-up level")
                     : fmt::format("cannot load the level \"{}\"", options.scene));
        return end(1);
    }

    int code = Application::Run(*engine, backend, frameDrivers);
    // A failed save does not end the run here: the dump is still written and this status is
    // returned after it. If the dump fails as well, the status becomes 1. Other non-zero codes
    // skip the dump.
    if (code == Application::kSaveFailedStatus) {
        Complain(
            fmt::format("your progress could not be saved to {} (see the error above); "
                        "this session's progress will be missing at the next start",
                        engine->prefs().path().string()));
    } else if (code != 0) {
        return end(code);
    }

    if (!options.dumpFile.empty()) {
        try {
            StateDump::Write(*engine, options.dumpFile);
        } catch (const std::exception& e) {
            Complain(e.what());
            return end(1);
        }
    }
    return end(code);
}

}  // namespace sb
