#pragma once
// The benchmarks' main: three repetitions and their aggregates unless the command line asks for
// something else (registrations name no repetition count, or it would win over the flag).
#include <benchmark/benchmark.h>

#include <string_view>
#include <vector>

namespace sb {

// Runs every registered benchmark. `display` (optional) replaces the console reporter when the
// output is the console's; `beforeShutdown` frees what the benchmarks kept across repetitions.
template <typename BeforeShutdown>
int RunBenchmarks(int argc, char** argv, benchmark::BenchmarkReporter* display,
                  BeforeShutdown beforeShutdown) {
    std::vector<char*> args(argv, argv + argc);
    auto named = [&](std::string_view flag) {
        for (int i = 1; i < argc; ++i) {
            if (std::string_view(argv[i]).starts_with(flag)) return true;
        }
        return false;
    };
    static char repetitions[] = "--benchmark_repetitions=3";
    static char aggregates[] = "--benchmark_report_aggregates_only=true";
    if (!named("--benchmark_repetitions")) args.push_back(repetitions);
    if (!named("--benchmark_report_aggregates_only") && !named("--benchmark_display_aggregates"))
        args.push_back(aggregates);
    bool console = true;
    for (int i = 1; i < argc; ++i) {
        std::string_view a(argv[i]);
        if (a.starts_with("--benchmark_format=") && a != "--benchmark_format=console")
            console = false;
    }
    int count = static_cast<int>(args.size());
    args.push_back(nullptr);
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data())) return 1;
    benchmark::RunSpecifiedBenchmarks(console ? display : nullptr);
    beforeShutdown();
    benchmark::Shutdown();
    return 0;
}

inline int RunBenchmarks(int argc, char** argv) {
    return RunBenchmarks(argc, argv, nullptr, [] {});
}

}  // namespace sb
