/*
 * Turns the mission text into rows and draws from them. Parse keeps lines and missions in two
 * vectors of equal length, so a row number means the same line in both; Row is the one gate
 * through which a number becomes a mission, and DrawRow uses it to skip unusable lines.
 */
#include "progression/MissionTable.h"

#include <fmt/format.h>

#include "platform/content/Content.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/TextFormat.h"
#include "shared/Identifiers.h"

namespace sb {

MissionTable MissionTable::Parse(std::string_view text) {
    MissionTable table;
    table.lines_ = TextFormat::Split(text, ids::MissionLineSeparator);
    for (std::string& line : table.lines_) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
    }
    // Runs after the CRs are removed, so a last line holding only a CR counts as empty too. Empty
    // lines between missions stay, which keeps the row numbers of later lines unchanged.
    while (!table.lines_.empty() && table.lines_.back().empty())
        table.lines_.pop_back();

    table.missions_.resize(table.lines_.size());
    for (size_t row = 1; row < table.lines_.size(); ++row) {
        const std::vector<std::string> fields =
            TextFormat::Split(table.lines_[row], ids::TextSeparator);
        if (fields.size() < 4) {
            table.errors_.push_back(
                fmt::format("line {}: {} fields, a mission needs 4", row, fields.size()));
            continue;
        }
        const std::optional<int32_t> base = TextFormat::ParseInt(fields[2]);
        const std::optional<int32_t> step = TextFormat::ParseInt(fields[3]);
        if (!base || !step) {
            table.errors_.push_back(
                fmt::format("line {}: the base \"{}\" and step \"{}\" must be "
                            "integers",
                            row, fields[2], fields[3]));
            continue;
        }
        table.missions_[row] = Mission{fields[0], fields[1], *base, *step};
    }
    return table;
}

MissionTable MissionTable::Load(Content& content, Log& log) {
    std::optional<std::string> text = content.LoadText(ids::MissionTableResource);
    if (!text) return {};
    MissionTable table = Parse(*text);
    for (const std::string& error : table.errors())
        log.Error("{}: {}", ids::MissionTableResource, error);
    return table;
}

const MissionTable::Mission* MissionTable::Row(int row) const {
    if (row < 1 || row >= lineCount()) return nullptr;
    const std::optional<Mission>& mission = missions_[static_cast<size_t>(row)];
    return mission ? &*mission : nullptr;
}

int MissionTable::DrawRow(Random& random, int previous) const {
    auto acceptable = [&](int row) { return Row(row) && row != previous; };
    int fallback = 0;
    for (int row = 1; row < lineCount() && fallback == 0; ++row) {
        if (acceptable(row)) fallback = row;
    }
    // No row differs from the previous one, so that row is repeated if it holds a mission. Past
    // this point an acceptable row is known to exist.
    if (fallback == 0) return Row(previous) ? previous : 0;
    for (int draw = 0; draw < kMaxDraws; ++draw) {
        // The upper bound is exclusive: a table of 6 lines draws rows 1 to 5.
        const int row = random.Range(1, lineCount());
        if (acceptable(row)) return row;
    }
    return fallback;
}

}  // namespace sb
