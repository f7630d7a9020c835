#include "platform/services/ServiceFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"

namespace sb {

namespace fs = std::filesystem;

namespace {

fs::path WithSuffix(const fs::path& file, std::string_view suffix) {
    fs::path p = file;
    p += suffix;
    return p;
}

std::string ErrnoText(int err) {
    return std::error_code(err, std::generic_category()).message();
}

bool WriteAll(int fd, const std::string& text) {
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

}  // namespace

std::optional<Json> ServiceFile::Read(const fs::path& file, bool& damaged) {
    damaged = false;
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Json j = Json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
    if (!in || !j.is_object()) {
        damaged = true;
        return std::nullopt;
    }
    return j;
}

void ServiceFile::MoveAside(const fs::path& file) {
    std::error_code ec;
    for (int n = 1; n <= 100; ++n) {
        fs::path target = WithSuffix(file, n == 1 ? ".damaged" : ".damaged." + std::to_string(n));
        if (fs::exists(target, ec)) continue;
        fs::rename(file, target, ec);
        if (ec) log_.Warning("cannot move {} aside: {}", file.string(), ec.message());
        return;
    }
}

std::optional<Json> ServiceFile::Load() {
    bool damaged = false;
    if (auto j = Read(file_, damaged)) return j;
    if (damaged) {
        log_.Error("{} is damaged; trying its backup", file_.string());
        MoveAside(file_);
    }
    const fs::path backup = WithSuffix(file_, ".bak");
    if (auto j = Read(backup, damaged)) {
        log_.Warning("{}: read from the backup {}", file_.string(), backup.string());
        return j;
    }
    if (damaged) {
        log_.Error("{} is damaged too; starting empty", backup.string());
        MoveAside(backup);
    }
    return std::nullopt;
}

bool ServiceFile::Save(const Json& content) {
    const std::string text = content.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    const fs::path temp = WithSuffix(file_, ".tmp");
    const fs::path backup = WithSuffix(file_, ".bak");
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log_.Error("cannot save {}: cannot create {}: {}", file_.string(), temp.string(),
                   ErrnoText(errno));
        return false;
    }
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    int err = errno;
    if (::close(fd) != 0 && ok) {
        ok = false;
        err = errno;
    }
    std::error_code ec;
    if (!ok) {
        log_.Error("cannot save {}: cannot write {}: {}", file_.string(), temp.string(),
                   ErrnoText(err));
        fs::remove(temp, ec);
        return false;
    }
    if (fs::exists(file_, ec)) {
        fs::rename(file_, backup, ec);
        if (ec)
            log_.Warning("cannot keep {} as {}: {}", file_.string(), backup.string(), ec.message());
    }
    fs::rename(temp, file_, ec);
    if (ec) {
        log_.Error("cannot save {}: cannot rename {}: {}", file_.string(), temp.string(),
                   ec.message());
        std::error_code ignored;
        fs::remove(temp, ignored);
        return false;
    }
    // Makes the renames durable (best effort).
    const fs::path dir = file_.parent_path();
    int dfd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

}  // namespace sb
