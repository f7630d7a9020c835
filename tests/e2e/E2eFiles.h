#pragma once
// Files of the end-to-end tests: a fresh directory per test for the binary's data, dump and
// trace, and the readers of what the binary wrote there.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "TempDir.h"
#include "platform/core/Json.h"

namespace sb::e2e {

using test::TempDir;

// The whole file ("" when it cannot be read).
inline std::string ReadAll(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline Json ReadJson(const std::filesystem::path& file) {
    return Json::parse(ReadAll(file));
}

// One JSON value per non-empty line (the trace).
inline std::vector<Json> ReadJsonLines(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::vector<Json> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(Json::parse(line));
    return lines;
}

}  // namespace sb::e2e
