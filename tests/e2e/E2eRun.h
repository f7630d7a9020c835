#pragma once
// Running the built `switchback` executable (SB_BINARY) from the end-to-end tests, and reading
// back what the run left.
//
// The game on its own content, headless:
//
//     const e2e::TempDir tmp("sb-my-test");
//     const fs::path data = tmp.path() / "data";  // kept across runs: a later run goes on from it
//     const e2e::Played p = e2e::Play(tmp.path(), data, {"--scene", "RunScene", "--seconds", "30"},
//                                     "2.3 tilt 0.5\n8 tap 320 163\n");
//     ASSERT_TRUE(p.ok()) << p.failure();
//     EXPECT_EQ(p.Levels(), (std::vector<std::string>{"RunScene"}));
//     EXPECT_TRUE(p.ErrorLines().empty());
//     EXPECT_EQ(e2e::SavedPrefs(data)["RunsPlayed"], 1);
//
// - Play runs `SB_BINARY --headless --content SB_CONTENT_DIR --data-dir DATA --dump OUT/dump.json
//   --trace OUT/trace.jsonl [--input OUT/input.txt] ARGS...` and waits for its end. A non-empty
//   `script` (the runner's input script: "SECONDS EVENT ARGS" lines) is written to
//   OUT/input.txt first; the run's stdout and stderr go to OUT/stdout and OUT/stderr. The folders
//   are made when missing; the dump and trace of an earlier run in OUT are removed first, so
//   nothing stale is read.
// - The data folder is the player's: a fresh one is a first start, and runs that share one go
//   on from what the last saved (SavedPrefs reads what it holds).
// - Each argument is one word (no shell quoting); Words splits a string of flags the way a shell
//   would for the simple cases ("--now '2026-12-26 12:00:00'" is two words).
// - RunBinary is the raw form for the runner's own flag tests: SB_BINARY with exactly `args`,
//   stdout and stderr kept.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "e2e/E2eFiles.h"
#include "platform/core/Json.h"

namespace sb::e2e {

using Args = std::vector<std::string>;

// `s` in single quotes for the shell.
inline std::string ShellQuote(std::string_view s) {
    std::string out = "'";
    for (char c : s)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// Words at spaces; a single-quoted stretch keeps its spaces (the quotes go).
inline Args Words(std::string_view flags) {
    Args words;
    std::string word;
    bool inWord = false, quoted = false;
    for (char c : flags) {
        if (c == '\'') {
            quoted = !quoted;
            inWord = true;
        } else if (c == ' ' && !quoted) {
            if (inWord) words.push_back(word);
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(word);
    return words;
}

// How a run of the binary ended.
struct Exit {
    int code = -1;        // the exit status; -1 when it did not exit normally
    std::string command;  // the shell command, for failure messages
    std::string out;      // its stdout
    std::string err;      // its stderr
};

// SB_BINARY with `args`; stdout and stderr are kept in `outDir` (made when missing).
inline Exit RunBinary(const std::filesystem::path& outDir, const Args& args) {
    std::filesystem::create_directories(outDir);
    Exit exit;
    exit.command = ShellQuote(SB_BINARY);
    for (const std::string& a : args)
        exit.command += " " + ShellQuote(a);
    const std::filesystem::path out = outDir / "stdout", err = outDir / "stderr";
    const std::string redirected =
        exit.command + " >" + ShellQuote(out.string()) + " 2>" + ShellQuote(err.string());
    const int status = std::system(redirected.c_str());
    exit.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    exit.out = ReadAll(out);
    exit.err = ReadAll(err);
    return exit;
}

// A game run: how it ended, its trace and its final state.
struct Played {
    Exit exit;
    std::vector<Json> trace;  // one JSON value per line, the runner's "run-start" first
    Json dump;                // the final state; null when the run wrote none

    bool ok() const { return exit.code == 0; }
    // For a failed assertion: the command, its exit status and its stderr.
    std::string failure() const {
        return exit.command + "\nexit " + std::to_string(exit.code) + "\n" + exit.err;
    }

    // The trace lines of `kind`, in order.
    std::vector<Json> Lines(std::string_view kind) const {
        std::vector<Json> lines;
        for (const Json& line : trace)
            if (line["kind"] == std::string(kind)) lines.push_back(line);
        return lines;
    }
    // The names of the levels loaded, in load order (the first scene too).
    std::vector<std::string> Levels() const {
        std::vector<std::string> levels;
        for (const Json& line : Lines("level"))
            levels.push_back(line["name"]);
        return levels;
    }
    // The messages of the log lines of `level` ("debug", "info", "warning", "error").
    std::vector<std::string> LogLines(std::string_view level) const {
        std::vector<std::string> messages;
        for (const Json& line : Lines("log"))
            if (line["level"] == std::string(level)) messages.push_back(line["message"]);
        return messages;
    }
    std::vector<std::string> ErrorLines() const { return LogLines("error"); }
};

// The dump's first object at `path`, or the fields of its first component of `type` there; null
// when there is none (or no dump).
inline const Json* FindObject(const Json& dump, std::string_view path) {
    if (!dump.is_object() || !dump.contains("objects")) return nullptr;
    for (const Json& o : dump["objects"])
        if (o["path"] == std::string(path)) return &o;
    return nullptr;
}
inline const Json* FindComponent(const Json& dump, std::string_view path, std::string_view type) {
    if (!dump.is_object() || !dump.contains("objects")) return nullptr;
    for (const Json& o : dump["objects"]) {
        if (o["path"] != std::string(path)) continue;
        const Json& components = o["components"];
        const auto found = components.find(std::string(type));
        if (found != components.end()) return &*found;
    }
    return nullptr;
}

// Runs the game headless on its own content (see the top of this file).
inline Played Play(const std::filesystem::path& outDir, const std::filesystem::path& dataDir,
                   const Args& args, const std::string& script = "") {
    namespace fs = std::filesystem;
    fs::create_directories(outDir);
    const fs::path dump = outDir / "dump.json", trace = outDir / "trace.jsonl";
    fs::remove(dump);
    fs::remove(trace);
    Args all{"--headless", "--content",   SB_CONTENT_DIR, "--data-dir",  dataDir.string(),
             "--dump",     dump.string(), "--trace",      trace.string()};
    if (!script.empty()) {
        const fs::path input = outDir / "input.txt";
        std::ofstream(input) << script;
        all.insert(all.end(), {"--input", input.string()});
    }
    all.insert(all.end(), args.begin(), args.end());
    Played played;
    played.exit = RunBinary(outDir, all);
    played.trace = ReadJsonLines(trace);
    if (fs::exists(dump)) played.dump = ReadJson(dump);
    return played;
}

// The preferences saved in `dataDir` as {key: value} (each value without its stored type); an
// empty object when nothing was saved there.
inline Json SavedPrefs(const std::filesystem::path& dataDir) {
    Json prefs = Json::object();
    const std::filesystem::path file = dataDir / "prefs.json";
    if (!std::filesystem::exists(file)) return prefs;
    const Json saved = ReadJson(file);
    for (const auto& [key, typed] : saved["values"].items())
        if (typed.is_object() && !typed.empty()) prefs[key] = typed.begin().value();
    return prefs;
}

}  // namespace sb::e2e
