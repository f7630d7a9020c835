/*
 * Prints the usual console output while remembering one result per function and argument, then
 * compares the remembered results in pairs. ReportRuns fills times_ and order_ as results come in,
 * and Finalize, called after the last of them, reads both to print a table for each pair that has
 * matches. Arguments are matched as text, so both cases of a pair have to name them alike.
 */
#pragma once
// Console output plus, at the end, a table of each engine case against its floor: for every
// argument both ran with, the two median real times (or the single run's, without repetitions)
// and their ratio.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace sb {

class FloorRatioReporter : public benchmark::ConsoleReporter {
public:
    // Pairs of benchmark function names: (engine case, floor case).
    explicit FloorRatioReporter(std::vector<std::pair<std::string, std::string>> pairs)
        : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular),
          pairs_(std::move(pairs)) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& r : reports) {
            if (r.error_occurred) continue;
            bool median = r.run_type == Run::RT_Aggregate && r.aggregate_name == "median";
            // With three repetitions the separate runs are passed over, as are aggregates other
            // than the median; an iteration result counts only when the benchmark ran once.
            bool single = r.run_type == Run::RT_Iteration && r.repetitions <= 1;
            if (!median && !single) continue;
            Key key{r.run_name.function_name, r.run_name.args};
            // Checked before the assignment below adds the key, so each key is listed once; if it
            // is reported again, the newer result replaces the older.
            if (!times_.count(key)) order_.push_back(key);
            times_[key] = Entry{r.GetAdjustedRealTime(), benchmark::GetTimeUnitString(r.time_unit),
                                r.counters};
        }
    }

    void Finalize() override {
        ConsoleReporter::Finalize();
        std::ostream& out = GetOutputStream();
        for (const auto& [ours, floor] : pairs_) {
            bool header = false;
            for (const Key& key : order_) {
                if (key.first != ours) continue;
                const Entry& mine = times_[key];
                auto it = times_.find(Key{floor, key.second});
                // A row needs a positive floor time to divide by. The header waits for the first
                // such row, so a pair without one prints nothing.
                if (it == times_.end() || it->second.time <= 0) continue;
                if (!header) {
                    out << "\n" << ours << " against " << floor << " (median real time)\n";
                    out << "args          ours         floor        ratio  ours B/pickup  floor "
                           "B/pickup\n";
                    header = true;
                }
                char line[160];
                // The times are divided as printed, so both cases need the same unit: 120 us
                // against 80 us gives 1.50.
                std::snprintf(line, sizeof line,
                              "%-12s %9.1f %-2s %9.1f %-2s %7.2f %14.0f %15.0f\n",
                              key.second.c_str(), mine.time, mine.unit, it->second.time,
                              it->second.unit, mine.time / it->second.time,
                              Counter(mine, "bytes/pickup"), Counter(it->second, "bytes/pickup"));
                out << line;
            }
        }
        out.flush();
    }

private:
    using Key = std::pair<std::string, std::string>;  // function name, args ("N:1000")
    struct Entry {
        double time = 0;
        const char* unit = "";
        benchmark::UserCounters counters;
    };
    // A counter the benchmark did not set reads as 0, so its column shows 0 and the row is still
    // printed.
    static double Counter(const Entry& e, const char* name) {
        auto it = e.counters.find(name);
        return it == e.counters.end() ? 0.0 : it->second.value;
    }

    std::vector<std::pair<std::string, std::string>> pairs_;
    std::map<Key, Entry> times_;
    std::vector<Key> order_;  // as first reported
};

}  // namespace sb
