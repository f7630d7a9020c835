#pragma once
// Where the game keeps its writable files (preferences, leaderboard, store records).
#include <filesystem>
#include <string_view>

namespace sb {

class DataDirectory {
public:
    // The directory to use: `override` when not empty (the runner's --data-dir), else
    // $XDG_DATA_HOME/switchback, else $HOME/.local/share/switchback. Environment values that are
    // empty or relative are ignored, as the XDG base directory rules ask. Throws
    // std::runtime_error when no candidate exists.
    static std::filesystem::path Choose(const std::filesystem::path& override,
                                        std::string_view xdgDataHome, std::string_view home);

    // Choose() with the process environment, then creates the directory and its parents when
    // missing. Returns an absolute path. Throws std::runtime_error naming the directory and the
    // reason when it cannot be created or is not a directory.
    static std::filesystem::path Resolve(const std::filesystem::path& override = {});

    // Creates `dir` with its parents when missing; throws as Resolve does.
    static void Create(const std::filesystem::path& dir);
};

}  // namespace sb
