#pragma once
// The mission table: the text asset MissionTableResource, one mission per line.
//
// Lines are separated by MissionLineSeparator; a CR at a line's end and the empty lines after the
// last mission are dropped. Line 0 holds the column titles and is never drawn. A mission line's
// fields are separated by TextSeparator: 0 the text the mission screens show, 1 the stat base
// (keys::StatBases; with DailyStatSuffix or WeeklyStatSuffix it names the statistic), 2 the base
// amount and 3 the step amount, both decimal integers (sign and white space allowed). Further
// fields are ignored.
//
// A line from 1 on with fewer than four fields or a non-integer amount is a load error: it is
// reported (errors()) and never drawn, and a stored row that names it reads as "no mission".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sb {

class Content;
class Log;
class Random;

class MissionTable {
public:
    struct Mission {
        std::string text;
        std::string statBase;
        int32_t base = 0;
        int32_t step = 0;
    };

    MissionTable() = default;
    static MissionTable Parse(std::string_view text);
    // Reads MissionTableResource; its load errors go to the log as errors. A missing resource
    // (logged by the content) gives an empty table, in which every row is "no mission".
    static MissionTable Load(Content& content, Log& log);

    const std::vector<std::string>& lines() const { return lines_; }
    int lineCount() const { return static_cast<int>(lines_.size()); }
    // The mission on a line; null ("no mission") for line 0, a line outside the table and a line
    // with a load error.
    const Mission* Row(int row) const;
    const std::vector<std::string>& errors() const { return errors_; }

    // A row for a new mission slot: Random(1, lineCount()) drawn again while the row has a load
    // error or equals `previous` (0: no previous slot). When no other drawable row exists the
    // previous row is repeated (a one-mission table); a table without missions gives 0. After
    // kMaxDraws rejected draws the first acceptable row is taken, so the draw always ends.
    int DrawRow(Random& random, int previous) const;

    static constexpr int kMaxDraws = 64;

private:
    std::vector<std::string> lines_;
    std::vector<std::optional<Mission>> missions_;  // by line; line 0 is always empty
    std::vector<std::string> errors_;
};

}  // namespace sb
