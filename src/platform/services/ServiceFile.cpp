#include "platform/services/ServiceFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/Log.h"
#include "platform/core/SafeFile.h"

namespace sb {

namespace fs = std::filesystem;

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
    std::string error;
    if (SafeFile::MoveAside(file, error).empty()) log_.Warning("{}", error);
}

std::optional<Json> ServiceFile::Load() {
    bool damaged = false;
    if (auto j = Read(file_, damaged)) return j;
    if (damaged) {
        log_.Error("{} is damaged; trying its backup", file_.string());
        MoveAside(file_);
    }
    const fs::path backup = SafeFile::WithSuffix(file_, ".bak");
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
    std::string error, backupWarning;
    bool ok = SafeFile::WriteAtomically(file_, text, error, backupWarning);
    if (!backupWarning.empty()) log_.Warning("{}", backupWarning);
    if (!ok) log_.Error("cannot save {}: {}", file_.string(), error);
    return ok;
}

}  // namespace sb
