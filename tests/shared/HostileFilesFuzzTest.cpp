// Seeded mutation of the files a player's data directory holds (prefs.json, leaderboard.json,
// store.json) and of the content folder's scene and settings files. Every mutated data file must
// let the game start (a damaged one moved aside whole, the backup used); every mutated content
// file must load or fail with a content error naming the file, never with another exception.
//
// A few dozen files per case by default (seconds); SB_FUZZ_ITERATIONS=N runs N per case and
// SB_FUZZ_SEED=S another sequence. The slowest start of each case is printed, not asserted
// (timings belong to benchmarks).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "TestEngine.h"
#include "e2e/E2eFiles.h"
#include "platform/core/ContentError.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"
#include "shared/PrefKeys.h"

#ifndef SB_CONTENT_DIR
#define SB_CONTENT_DIR "content"
#endif

namespace sb {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

int Iterations(int fallback) {
    const char* v = std::getenv("SB_FUZZ_ITERATIONS");
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

uint32_t Seed() {
    const char* v = std::getenv("SB_FUZZ_SEED");
    return v ? static_cast<uint32_t>(std::strtoul(v, nullptr, 10)) : 36u;
}

void WriteAll(const fs::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// Text spliced into files: structure, extreme numbers, broken escapes and encodings.
const std::vector<std::string>& Tokens() {
    static const std::vector<std::string> tokens = {"{",
                                                    "}",
                                                    "[",
                                                    "]",
                                                    ":",
                                                    ",",
                                                    "\"",
                                                    "\\",
                                                    "\\u0000",
                                                    "\\ud800",
                                                    "null",
                                                    "true",
                                                    "1e400",
                                                    "-1e400",
                                                    "1e39",
                                                    "2147483647",
                                                    "-2147483648",
                                                    "2147483648",
                                                    "-2147483649",
                                                    "18446744073709551616",
                                                    "99999999999999999999",
                                                    "-0",
                                                    "0.1",
                                                    "NaN",
                                                    "\xff\xfe",
                                                    R"({"int":2147483647})",
                                                    R"({"int":-2147483648})",
                                                    R"({"float":3.4e38})",
                                                    R"({"string":""})",
                                                    R"({"int":1,"int":2})",
                                                    "// c\n",
                                                    "/*"};
    return tokens;
}

// One to three random edits of `text`, some of them large: nesting tens of thousands of levels
// deep, a range repeated into thousands of keys, a number replaced by an extreme one.
std::string Mutate(std::string text, std::mt19937& rng) {
    auto pick = [&rng](size_t n) { return n == 0 ? size_t{0} : static_cast<size_t>(rng() % n); };
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits; ++e) {
        const size_t at = pick(text.size() + 1);
        switch (rng() % 9) {
            case 0:  // a random byte
                if (!text.empty()) text[pick(text.size())] = static_cast<char>(rng());
                break;
            case 1:  // a cut
                text.erase(at, pick(64) + 1);
                break;
            case 2:  // a token
                text.insert(at, Tokens()[pick(Tokens().size())]);
                break;
            case 3: {  // a range repeated: thousands of keys or entries
                const size_t length =
                    std::min(pick(200) + 1, text.size() - std::min(at, text.size()));
                const std::string range = text.substr(at, length);
                const size_t times = size_t{1} << pick(14);
                std::string repeated;
                repeated.reserve(range.size() * times);
                for (size_t i = 0; i < times; ++i)
                    repeated += range;
                text.insert(at, repeated);
                break;
            }
            case 4:  // truncation
                text.resize(at);
                break;
            case 5: {  // the number nearest `at` replaced by an extreme
                size_t digit = text.find_first_of("0123456789", at);
                if (digit == std::string::npos) break;
                size_t end = text.find_first_not_of("0123456789.eE+-", digit);
                static const char* extremes[] = {"2147483647", "-2147483648", "1e400",
                                                 "2147483648", "-1",          "1e39"};
                text.replace(digit, (end == std::string::npos ? text.size() : end) - digit,
                             extremes[pick(std::size(extremes))]);
                break;
            }
            case 6: {  // nesting: a few levels, past the limit, or far past it
                static const size_t depths[] = {3, 200, 30000};
                const size_t depth = depths[pick(std::size(depths))];
                const bool objects = rng() % 2 == 0;
                std::string open, close;
                for (size_t i = 0; i < depth; ++i) {
                    open += objects ? "{\"k\":" : "[";
                    close += objects ? "}" : "]";
                }
                text.insert(at, open + "0" + close);
                break;
            }
            case 7:  // two bytes swapped
                if (text.size() > 1) std::swap(text[pick(text.size())], text[pick(text.size())]);
                break;
            default:  // a long text
                text.insert(at, "\"" + std::string(pick(70000), 'x') + "\"");
                break;
        }
    }
    return text;
}

// A saved preferences file holding every key of the game's table.
std::string GamePrefsText(const fs::path& dir) {
    Log log;
    log.SetStderrEnabled(false);
    Prefs prefs(log);
    prefs.Load(dir / "seed.json");
    auto write = [&prefs](const PrefKey& key, const std::string& name) {
        switch (key.type) {
            case PrefType::Int:
                prefs.SetInt(name, key.maxValue < 100 ? key.maxValue : 1234);
                break;
            case PrefType::Float:
                prefs.SetFloat(name, 0.5f);
                break;
            case PrefType::Text:
                prefs.SetString(name, "2030-06-15T12:00:00");
                break;
        }
    };
    for (const PrefKey* key : keys::FixedKeys())
        write(*key, std::string(key->name));
    for (const PrefKeyFamily* family : keys::Families())
        for (int n = family->first; n <= family->last; ++n)
            write(family->value, family->Key(n));
    prefs.Save();
    return e2e::ReadAll(dir / "seed.json");
}

class HostileFilesFuzz : public ::testing::Test {
protected:
    // Starts the game on `data` as the runner does: the start-up level, its first frames
    // (start-up reads and writes its keys), the orderly quit. Returns the wall time taken.
    double StartGame(const fs::path& data) {
        const auto begin = Clock::now();
        EngineOptions options;
        options.dataDir = data;
        options.quietLog = true;
        Engine engine(options);
        engine.log().SetStderrEnabled(false);
        EXPECT_TRUE(engine.Start(""));
        test::StepFrames(engine, 10);
        engine.Shutdown();
        return std::chrono::duration<double>(Clock::now() - begin).count();
    }

    void Report(const char* what, int files, double slowest) {
        std::printf("[ fuzz     ] %d mutated %s, seed %u: slowest start %.3f s\n", files, what,
                    Seed(), slowest);
    }

    test::TempDir tmp{"sb-fuzz"};
    const fs::path& root = tmp.path();
};

TEST_F(HostileFilesFuzz, MutatedPreferenceFilesNeverStopTheStart) {
    const std::string seed = GamePrefsText(root);
    std::mt19937 rng(Seed());
    const fs::path data = root / "data";
    const int files = Iterations(40);
    double slowest = 0;
    for (int i = 0; i < files; ++i) {
        const std::string text = Mutate(seed, rng);
        fs::remove_all(data);
        fs::create_directories(data);
        WriteAll(data / "prefs.json", text);
        WriteAll(data / "prefs.json.bak", seed);
        slowest = std::max(slowest, StartGame(data));
        // A file the store refused is kept whole beside it.
        if (fs::exists(data / "prefs.json.damaged")) {
            ASSERT_EQ(e2e::ReadAll(data / "prefs.json.damaged"), text) << "file " << i;
        }
        if (HasFatalFailure() || HasFailure()) {
            WriteAll(root.parent_path() / "sb-fuzz-failed-prefs.json", text);
            FAIL() << "file " << i
                   << " kept in the temporary directory as sb-fuzz-failed-prefs.json";
        }
    }
    Report("preference files", files, slowest);
}

TEST_F(HostileFilesFuzz, MutatedLeaderboardAndStoreFilesNeverStopTheStart) {
    const std::string leaderboard =
        R"({"version": 1, "scores": [{"leaderboard": "switchback.local.best_score", "score": 1234},)"
        R"( {"leaderboard": "switchback.local.best_score", "score": 99}]})";
    const std::string store =
        R"({"version": 1, "nextTransaction": 4, "unfinished": [{"transactionId": "t3",)"
        R"( "productId": "CoinPack2500", "quantity": 1}], "finished": ["t1", "t2"]})";
    std::mt19937 rng(Seed() + 1);
    const fs::path data = root / "data";
    const int files = Iterations(25);
    double slowest = 0;
    for (int i = 0; i < files; ++i) {
        fs::remove_all(data);
        fs::create_directories(data);
        const std::string board = Mutate(leaderboard, rng), shop = Mutate(store, rng);
        WriteAll(data / "leaderboard.json", board);
        WriteAll(data / "leaderboard.json.bak", leaderboard);
        WriteAll(data / "store.json", shop);
        WriteAll(data / "store.json.bak", store);
        slowest = std::max(slowest, StartGame(data));
        if (HasFailure()) {
            WriteAll(root.parent_path() / "sb-fuzz-failed-leaderboard.json", board);
            WriteAll(root.parent_path() / "sb-fuzz-failed-store.json", shop);
            FAIL() << "files " << i << " kept in the temporary directory as sb-fuzz-failed-*.json";
        }
    }
    Report("leaderboard and store files", files, slowest);
}

TEST_F(HostileFilesFuzz, MutatedContentFilesLoadOrNameTheFile) {
    std::vector<std::string> scenes;
    for (const auto& entry : fs::directory_iterator(fs::path(SB_CONTENT_DIR) / "scenes"))
        scenes.push_back(e2e::ReadAll(entry.path()));
    std::sort(scenes.begin(), scenes.end());
    const std::string settings = e2e::ReadAll(fs::path(SB_CONTENT_DIR) / "settings/settings.json");

    // A content folder whose settings file is the mutated one; the rest is the game's.
    const fs::path content = root / "content";
    fs::create_directories(content / "settings");
    for (const char* folder :
         {"scenes", "prefabs", "materials", "textures", "meshes", "audio", "animations", "text"}) {
        if (fs::exists(fs::path(SB_CONTENT_DIR) / folder))
            fs::create_directory_symlink(fs::absolute(fs::path(SB_CONTENT_DIR) / folder),
                                         content / folder);
    }

    auto engine = test::MakeEngine();
    engine->log().SetStderrEnabled(false);
    std::mt19937 rng(Seed() + 2);
    const int files = Iterations(100);
    for (int i = 0; i < files; ++i) {
        const std::string text = Mutate(scenes[static_cast<size_t>(i) % scenes.size()], rng);
        try {
            engine->content().LoadSceneText(text, "fuzzed.scene.json");
        } catch (const ContentError& e) {
            EXPECT_NE(std::string(e.what()).find("fuzzed.scene.json"), std::string::npos)
                << e.what();
        } catch (const std::exception& e) {
            ADD_FAILURE() << "scene " << i << ": not a content error: " << e.what();
        }

        const std::string mutatedSettings = Mutate(settings, rng);
        WriteAll(content / "settings/settings.json", mutatedSettings);
        try {
            EngineOptions options;
            options.contentDir = content;
            options.quietLog = true;
            Engine withSettings(options);
        } catch (const ContentError&) {
            // Settings the services refuse stop the engine with a content error: the runner's
            // "cannot load the content" (exit status 1).
        } catch (const std::exception& e) {
            ADD_FAILURE() << "settings " << i << ": not a content error: " << e.what();
        }
        if (HasFailure()) {
            WriteAll(root.parent_path() / "sb-fuzz-failed.scene.json", text);
            WriteAll(root.parent_path() / "sb-fuzz-failed-settings.json", mutatedSettings);
            FAIL() << "files " << i << " kept in the temporary directory as sb-fuzz-failed*";
        }
    }
}

}  // namespace
}  // namespace sb
