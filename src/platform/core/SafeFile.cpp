/*
 * Replaces files by way of a temporary beside them, and renames files to a free numbered name. A
 * save goes through fixed steps: clear the old temporary, create and fill a new one, sync it, move
 * the current file to the backup name, then rename the temporary into place. Failures come back as
 * text in the caller's strings, not as exceptions from the file calls, which use error codes.
 */
#include "platform/core/SafeFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

#include <fmt/format.h>

namespace sb {

namespace fs = std::filesystem;

namespace {

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

// A write may take only part of the text or be interrupted by a signal, so it loops until nothing
// is left. On failure errno still holds the cause for the caller.
bool WriteAll(int fd, std::string_view text) {
    const char* p = text.data();
    size_t left = text.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the renames durable. A failure here does not undo a completed save.
void SyncDirectory(const fs::path& dir) {
    // A bare file name has an empty parent path, which stands for the current directory.
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

// Appends to the whole name instead of replacing the extension: "a.json" with ".tmp" gives
// "a.json.tmp".
fs::path SafeFile::WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

bool SafeFile::WriteAtomically(const fs::path& file, std::string_view text, std::string& error,
                               std::string& backupWarning) {
    const fs::path temp = WithSuffix(file, ".tmp");
    const fs::path backup = WithSuffix(file, ".bak");
    // A temporary left by an interrupted save, or anything planted under its name (a link to a
    // file elsewhere), is removed, never written through: the temporary is always created new.
    std::error_code ec;
    // A missing temporary is not an error here, so ec stays clear on an ordinary save.
    fs::remove(temp, ec);
    if (ec) {
        error = fmt::format("cannot remove the stale {}: {}", temp.string(), ec.message());
        return false;
    }
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = fmt::format("cannot create {}: {}", temp.string(), ErrnoText(errno));
        return false;
    }
    bool written = WriteAll(fd, text);
    // Kept now because the close below may change errno.
    int err = errno;
    // Synced before the rename, so the final name is not given to content that has yet to reach
    // the disk.
    if (written && ::fsync(fd) != 0) {
        written = false;
        err = errno;
    }
    // Closing can report a late write error too; an earlier error takes precedence.
    if (::close(fd) != 0 && written) {
        written = false;
        err = errno;
    }
    if (!written) {
        error = fmt::format("cannot write {}: {}", temp.string(), ErrnoText(err));
        fs::remove(temp, ec);
        return false;
    }
    if (fs::exists(file, ec)) {
        fs::rename(file, backup, ec);
        if (ec) {
            // The new content can still be stored; only the safety copy is missing.
            backupWarning = fmt::format("cannot keep {} as {}: {}", file.string(), backup.string(),
                                        ec.message());
        }
    }
    fs::rename(temp, file, ec);
    if (ec) {
        error =
            fmt::format("cannot rename {} to {}: {}", temp.string(), file.string(), ec.message());
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    SyncDirectory(file.parent_path());
    return true;
}

fs::path SafeFile::MoveAside(const fs::path& file, std::string& error) {
    std::error_code ec;
    // Tries ".damaged", then ".damaged.2" up to ".damaged.100", and gives up when all are taken.
    for (int n = 1; n <= 100; ++n) {
        fs::path target = WithSuffix(file, n == 1 ? ".damaged" : fmt::format(".damaged.{}", n));
        if (fs::exists(target, ec)) continue;
        fs::rename(file, target, ec);
        if (ec) {
            error = fmt::format("cannot move {} to {}: {}", file.string(), target.string(),
                                ec.message());
            return {};
        }
        return target;
    }
    error = fmt::format("cannot move {} aside: too many damaged copies", file.string());
    return {};
}

}  // namespace sb
