#pragma once
// Files that must survive a crash at any moment: preferences, leaderboard and store files.
#include <filesystem>
#include <string>
#include <string_view>

namespace sb {

class SafeFile {
public:
    // Writes `text` to "<file>.tmp" (created new: a stale one, or a link planted there, is
    // removed first and never followed), syncs it, keeps the previous file as "<file>.bak" and
    // renames the temporary over `file`; the directory is synced last (best effort). On failure
    // returns false with `error` set and leaves `file` as it was. `backupWarning` is set (the save
    // still succeeds) when the previous file could not be kept as the backup.
    static bool WriteAtomically(const std::filesystem::path& file, std::string_view text,
                                std::string& error, std::string& backupWarning);

    // Moves a damaged file to "<file>.damaged" (or ".damaged.2", ... — an earlier copy is never
    // overwritten), so nothing in it is lost; returns the new path, empty with `error` on failure.
    static std::filesystem::path MoveAside(const std::filesystem::path& file, std::string& error);

    static std::filesystem::path WithSuffix(const std::filesystem::path& file,
                                            std::string_view suffix);
};

}  // namespace sb
