/*
 * Loads a service's JSON object with a fallback to its backup, and saves it as indented text. Read
 * sorts each candidate into usable, absent or damaged, and Load acts on that: absence passes
 * silently, damage is logged and the file moved aside. Saving goes through SafeFile, whose errors
 * and backup warnings end up in the log.
 */
#include "platform/services/ServiceFile.h"

#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/core/SafeFile.h"

namespace sb {

namespace fs = std::filesystem;

std::optional<Json> ServiceFile::Read(const fs::path& file, std::string& damage) {
    // Load reuses one string for both files; without this reset a missing backup would be reported
    // as damaged after a damaged main file.
    damage.clear();
    std::error_code ec;
    if (!fs::exists(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    Json j;
    if (!in) {
        damage = "it cannot be read";
    } else if (std::string why = ParseJson(text.str(), j); !why.empty()) {
        damage = "not valid JSON: " + why;
    } else if (!j.is_object()) {
        damage = "the top level is not an object";
    } else {
        return j;
    }
    return std::nullopt;
}

void ServiceFile::MoveAside(const fs::path& file) {
    std::string error;
    // An empty result means the move failed. That is only logged, and Load carries on.
    if (SafeFile::MoveAside(file, error).empty()) log_.Warning("{}", error);
}

std::optional<Json> ServiceFile::Load() {
    std::string damage;
    if (auto j = Read(file_, damage)) return j;
    if (!damage.empty()) {
        log_.Error("{} is damaged ({}); trying its backup", file_.string(), damage);
        MoveAside(file_);
    }
    const fs::path backup = SafeFile::WithSuffix(file_, ".bak");
    if (auto j = Read(backup, damage)) {
        log_.Warning("{}: read from the backup {}", file_.string(), backup.string());
        return j;
    }
    if (!damage.empty()) {
        log_.Error("{} is damaged too ({}); starting empty", backup.string(), damage);
        MoveAside(backup);
    }
    return std::nullopt;
}

bool ServiceFile::Save(const Json& content) {
    // Invalid UTF-8 in a string is written as the replacement character; the default handler would
    // make dump throw.
    const std::string text = content.dump(2, ' ', false, Json::error_handler_t::replace) + "\n";
    std::string error, backupWarning;
    bool ok = SafeFile::WriteAtomically(file_, text, error, backupWarning);
    if (!backupWarning.empty()) log_.Warning("{}", backupWarning);
    if (!ok) log_.Error("cannot save {}: {}", file_.string(), error);
    return ok;
}

}  // namespace sb
