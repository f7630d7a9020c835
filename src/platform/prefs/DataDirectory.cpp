/*
 * Picks the program's data directory, makes it absolute and creates it. Resolve runs the steps in
 * order: Choose decides from its arguments alone, then Create works on the disk, and both throw
 * std::runtime_error when they cannot succeed.
 */
#include "platform/prefs/DataDirectory.h"

#include <cstdlib>
#include <stdexcept>
#include <system_error>

#include <fmt/format.h>

namespace sb {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kAppFolder = "switchback";

// An unset variable reads as empty, so Choose treats the two alike.
std::string_view Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string_view(v) : std::string_view();
}

}  // namespace

fs::path DataDirectory::Choose(const fs::path& override, std::string_view xdgDataHome,
                               std::string_view home) {
    // The override wins even when it is relative; Resolve makes it absolute afterwards.
    if (!override.empty()) return override;
    // A relative value is skipped, not resolved: "data" here with home "/home/u" gives
    // /home/u/.local/share/switchback.
    if (!xdgDataHome.empty() && fs::path(xdgDataHome).is_absolute()) {
        return fs::path(xdgDataHome) / kAppFolder;
    }
    if (!home.empty() && fs::path(home).is_absolute()) {
        return fs::path(home) / ".local" / "share" / kAppFolder;
    }
    throw std::runtime_error(
        "cannot find a data directory: neither XDG_DATA_HOME nor HOME is set to an absolute "
        "path; pass --data-dir DIR");
}

void DataDirectory::Create(const fs::path& dir) {
    std::error_code ec;
    fs::create_directories(dir, ec);
    if (ec) {
        throw std::runtime_error(
            fmt::format("cannot create the data directory {}: {}", dir.string(), ec.message()));
    }
    if (!fs::is_directory(dir, ec)) {
        throw std::runtime_error(
            fmt::format("the data directory {} exists but is not a directory", dir.string()));
    }
}

fs::path DataDirectory::Resolve(const fs::path& override) {
    fs::path dir = Choose(override, Env("XDG_DATA_HOME"), Env("HOME"));
    std::error_code ec;
    fs::path absolute = fs::absolute(dir, ec);
    // On failure the path stays as chosen.
    if (!ec) dir = absolute;
    Create(dir);
    return dir;
}

}  // namespace sb
