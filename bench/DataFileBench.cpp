// The data files an edited or damaged data directory can hold: how loading and saving the
// preferences grow with the number of keys (the game itself keeps about 150), and how the parser
// refuses text nested past its limit.
//
// Timings are real time per load or save of a file in the system's temporary directory.
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include <fmt/format.h>

#include "BenchMain.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/prefs/Prefs.h"

namespace sb {
namespace {

namespace fs = std::filesystem;

// A fresh data directory for one case, removed at its end.
class BenchDir {
public:
    BenchDir() {
        std::string pattern = (fs::temp_directory_path() / "sb-bench-data-XXXXXX").string();
        if (mkdtemp(pattern.data())) path_ = pattern;
    }
    ~BenchDir() {
        std::error_code ec;
        fs::remove_all(path_, ec);
    }
    fs::path file() const { return path_ / "prefs.json"; }

private:
    fs::path path_;
};

// A saved preferences file of `keys` int keys, written by the store itself.
void WritePrefs(const fs::path& file, int64_t keys, Log& log) {
    Prefs prefs(log);
    prefs.Load(file);
    for (int64_t i = 0; i < keys; ++i)
        prefs.SetInt(fmt::format("Key{:06}", i), static_cast<int32_t>(i));
    prefs.Save();
}

Log& QuietLog() {
    static Log log;
    log.SetStderrEnabled(false);
    return log;
}

// 100 to 100,000 keys, times in milliseconds, fitted to a line.
void KeyCounts(benchmark::internal::Benchmark* b) {
    b->ArgName("keys")
        ->RangeMultiplier(10)
        ->Range(100, 100000)
        ->Unit(benchmark::kMillisecond)
        ->Complexity(benchmark::oN);
}

void BM_LoadPrefs(benchmark::State& state) {
    BenchDir dir;
    WritePrefs(dir.file(), state.range(0), QuietLog());
    for (auto _ : state) {
        Prefs prefs(dir.file(), QuietLog());
        int32_t first = prefs.GetInt("Key000000");
        benchmark::DoNotOptimize(first);
    }
    state.counters["keys"] = static_cast<double>(state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LoadPrefs)->Apply(KeyCounts);

void BM_SavePrefs(benchmark::State& state) {
    BenchDir dir;
    WritePrefs(dir.file(), state.range(0), QuietLog());
    Prefs prefs(dir.file(), QuietLog());
    for (auto _ : state) {
        bool saved = prefs.Save();
        benchmark::DoNotOptimize(saved);
    }
    state.counters["keys"] = static_cast<double>(state.range(0));
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_SavePrefs)->Apply(KeyCounts);

// Text of `levels` nested arrays (2 bytes a level): refused at the depth limit, so the cost is
// reading up to the limit, not the whole text.
void BM_RefuseDeepNesting(benchmark::State& state) {
    const auto levels = static_cast<size_t>(state.range(0));
    const std::string text = std::string(levels, '[') + std::string(levels, ']');
    for (auto _ : state) {
        Json out;
        std::string refusal = ParseJson(text, out);
        benchmark::DoNotOptimize(refusal);
    }
}
BENCHMARK(BM_RefuseDeepNesting)->ArgName("levels")->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace sb

int main(int argc, char** argv) {
    return sb::RunBenchmarks(argc, argv);
}
