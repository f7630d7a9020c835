/*
 * Keeps typed settings in an in-memory map and carries that map to and from one JSON file. Load()
 * tries the file, then its .bak, and has ReadFile() fill a separate map, which replaces values_
 * only once the whole file is accepted. Getters and setters touch values_ alone; Save() hands it
 * to SaveTo(), which builds the JSON text and leaves the file replacement to SafeFile. path_, set
 * by Load(), decides where Save() writes. No lock guards the map, so one thread must not change a
 * store while another uses it.
 */
#include "platform/prefs/Prefs.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

#include <fmt/format.h>

#include "platform/core/Json.h"
#include "platform/core/JsonReader.h"
#include "platform/core/Log.h"
#include "platform/core/SafeFile.h"

namespace sb {

namespace fs = std::filesystem;

namespace {

// SaveTo() writes this number and ReadFile() accepts no other. Raising it without teaching
// ReadFile() the old form makes existing files count as damaged, so Load() moves them aside.
constexpr int kFormatVersion = 1;

// The shortest decimal that reads back as exactly `f` through the double the JSON library
// holds; falls back to the double's own digits in the rare case where the two roundings differ.
double FloatForJson(float f) {
    // For 0.1f the text is "0.1", which parses to the double 0.1 and is written that way; widening
    // the float directly would write 0.10000000149011612.
    double shortest = std::strtod(fmt::format("{}", f).c_str(), nullptr);
    return static_cast<float>(shortest) == f ? shortest : static_cast<double>(f);
}

}  // namespace

Prefs::Prefs(Log& log) : log_(log) {}

Prefs::Prefs(fs::path file, Log& log) : log_(log) {
    Load(file);
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    // get_if gives null when the variant holds another type, so an int read of a key stored as
    // float 2.0 returns the default, not 2.
    const int32_t* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return defaultValue;
    const float* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(defaultValue);
    const std::string* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    // Replaces the type along with the value: after SetInt, a key that held text reads as the
    // default through GetString.
    values_.insert_or_assign(std::string(key), Value(value));
}

void Prefs::SetFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), Value(value));
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

bool Prefs::HasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    auto it = values_.find(key);
    // Erasing through the iterator reuses the string_view lookup, so no temporary std::string key
    // is needed.
    if (it != values_.end()) values_.erase(it);
}

std::vector<std::string> Prefs::Keys() const {
    std::vector<std::string> keys;
    keys.reserve(values_.size());
    for (const auto& [k, v] : values_)
        keys.push_back(k);
    return keys;
}

std::optional<Prefs::Value> Prefs::GetValue(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

// --- loading --------------------------------------------------------------------------------

Prefs::LoadSource Prefs::Load(const fs::path& file) {
    // Set before anything is read, so a later Save() targets this file even when nothing could be
    // loaded. Clearing the values here as well means the early returns below leave an empty store,
    // not the previous file's content.
    path_ = file;
    values_.clear();
    loadSource_ = LoadSource::None;
    const fs::path backup = SafeFile::WithSuffix(file, ".bak");

    std::error_code ec;
    // The error_code overload reports a failed check as false instead of throwing, so a path that
    // cannot be examined is handled as a missing file.
    bool primaryExists = fs::exists(file, ec);
    if (primaryExists) {
        // ReadFile() may fail after accepting some entries. The local map keeps that partial
        // result out of values_.
        Map read;
        std::string why = ReadFile(file, read);
        if (why.empty()) {
            values_ = std::move(read);
            loadSource_ = LoadSource::Primary;
            return loadSource_;
        }
        // The damaged file has to leave this name before the next Save(), which turns the existing
        // file into the .bak and would otherwise replace a good backup with the damaged content.
        fs::path aside = MoveAside(file);
        if (!aside.empty()) {
            log_.Warning("prefs: {} is damaged ({}); moved it to {} so nothing in it is lost",
                         file.string(), why, aside.string());
        } else {
            log_.Warning("prefs: {} is damaged ({}) and could not be moved aside", file.string(),
                         why);
        }
    }

    if (!fs::exists(backup, ec)) {
        // primaryExists still tells whether a file was found at the start, even though it may have
        // been moved since. It separates a lost store, worth a warning, from an ordinary first
        // run.
        if (primaryExists) {
            log_.Warning("prefs: no backup {}; starting with empty preferences", backup.string());
        } else {
            log_.Info("prefs: no preferences file at {}; starting with empty preferences",
                      file.string());
        }
        return loadSource_;
    }
    if (!primaryExists) {
        log_.Warning("prefs: {} is missing; trying the backup {}", file.string(), backup.string());
    }

    Map read;
    std::string why = ReadFile(backup, read);
    if (why.empty()) {
        values_ = std::move(read);
        // Only memory is restored here; the main file is not written again until Save().
        loadSource_ = LoadSource::Backup;
        log_.Warning("prefs: loaded the backup {} instead of {}", backup.string(), file.string());
        return loadSource_;
    }
    fs::path aside = MoveAside(backup);
    log_.Warning("prefs: the backup {} is damaged too ({}){}; starting with empty preferences",
                 backup.string(), why,
                 aside.empty() ? std::string() : fmt::format("; moved it to {}", aside.string()));
    return loadSource_;
}

// Returns at the first structural fault, so Load() discards the whole file, but uses continue for
// a well-formed number that does not fit, so the other entries survive. The order of the checks
// matters, since later lines rely on the JSON types proved by earlier ones.
std::string Prefs::ReadFile(const fs::path& file, Map& out) {
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return fmt::format("cannot open it: {}",
                           std::error_code(errno, std::generic_category()).message());
    std::ostringstream buffer;
    buffer << in.rdbuf();
    if (in.bad()) return "read error";
    const std::string text = buffer.str();

    Json root;
    if (std::string why = ParseJson(text, root); !why.empty()) {
        return fmt::format("not valid JSON: {}", why);
    }
    if (!root.is_object()) return "the top level is not an object";
    auto version = root.find("version");
    if (version == root.end() || !version->is_number_integer()) return "no \"version\" number";
    if (version->get<int64_t>() != kFormatVersion) {
        return fmt::format("unsupported version {}", version->dump());
    }
    auto values = root.find("values");
    if (values == root.end() || !values->is_object()) return "no \"values\" object";

    for (const auto& [key, entry] : values->items()) {
        // Exactly one member is required because the code below looks only at begin(); {"int": 1,
        // "float": 2} is refused instead of one of the two being picked.
        if (!entry.is_object() || entry.size() != 1) {
            return fmt::format("entry \"{}\" is not one {{\"int\"|\"float\"|\"string\": value}}",
                               key);
        }
        const std::string& tag = entry.begin().key();
        const Json& v = entry.begin().value();
        if (tag == "int") {
            // Unsigned values are compared as uint64_t because a signed read would wrap:
            // 18446744073709551615 would turn into -1 and pass. 3000000000 exceeds 2147483647 and
            // is skipped, while -5 takes the signed branch and fits.
            if (v.is_number_integer()) {
                // Unsigned and signed JSON integers alike; anything beyond 32 bits is skipped.
                bool fits = v.is_number_unsigned()
                                ? v.get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()}
                                : (v.get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
                                   v.get<int64_t>() <= std::numeric_limits<int32_t>::max());
                if (!fits) {
                    log_.Warning(
                        "prefs: {}: skipped entry \"{}\": int {} is outside the 32-bit "
                        "range",
                        file.string(), key, v.dump());
                    continue;
                }
                out.insert_or_assign(key, Value(static_cast<int32_t>(v.get<int64_t>())));
            } else if (v.is_number_float() && std::trunc(v.get<double>()) == v.get<double>()) {
                // Integer digits too long for 64 bits arrive as a float: out of range as well.
                log_.Warning("prefs: {}: skipped entry \"{}\": int {} is outside the 32-bit range",
                             file.string(), key, v.dump());
            } else {
                // A fraction such as 1.5, or text such as "5", is a structural fault and rejects
                // the whole file.
                return fmt::format("entry \"{}\": \"int\" holds {}", key, v.dump());
            }
        } else if (tag == "float") {
            if (!v.is_number())
                return fmt::format("entry \"{}\": \"float\" holds {}", key, v.dump());
            // JSON integers are accepted too, so {"float": 1} reads as 1.0. A number such as 1e39
            // is finite as a double but becomes infinity here, which the next check catches.
            float f = static_cast<float>(v.get<double>());
            if (!std::isfinite(f)) {
                log_.Warning(
                    "prefs: {}: skipped entry \"{}\": float {} is not finite in single "
                    "precision",
                    file.string(), key, v.dump());
                continue;
            }
            out.insert_or_assign(key, Value(f));
        } else if (tag == "string") {
            if (!v.is_string()) {
                return fmt::format("entry \"{}\": \"string\" holds {}", key, v.dump());
            }
            out.insert_or_assign(key, Value(v.get<std::string>()));
        } else {
            return fmt::format("entry \"{}\" has unknown type \"{}\"", key, tag);
        }
    }
    return {};
}

fs::path Prefs::MoveAside(const fs::path& file) {
    std::string error;
    // SafeFile's reason for a failed move is logged here, because callers see just an empty path
    // and cannot say why.
    fs::path target = SafeFile::MoveAside(file, error);
    if (target.empty()) log_.Warning("prefs: {}", error);
    return target;
}

// --- saving ---------------------------------------------------------------------------------

bool Prefs::Save() {
    // Stays true for a store without a file, so the listener hears of success there as well.
    bool ok = true;
    if (!path_.empty()) {
        std::string error;
        // Building the JSON or the text can throw, for example when memory runs out. The exception
        // becomes a normal failure, so it is logged and the listener still learns the outcome.
        try {
            ok = SaveTo(path_, error);
        } catch (const std::exception& e) {
            ok = false;
            error = e.what();
        }
        if (!ok) log_.Error("prefs: could not save {}: {}", path_.string(), error);
    }
    if (saveListener_) saveListener_(ok);
    return ok;
}

bool Prefs::SaveTo(const fs::path& file, std::string& error) {
    Json values = Json::object();
    // values_ is sorted and unique, so entries are appended in order without a lookup each (the
    // ordered object's own insert searches it linearly).
    auto& entries = values.get_ref<Json::object_t&>();
    for (const auto& [key, value] : values_) {
        // The variant index selects the tag, so an int 250 becomes {"int": 250}. A new Type needs
        // a case here and a matching tag in ReadFile().
        switch (TypeOf(value)) {
            case Type::Int:
                entries.emplace_back(key, Json{{"int", std::get<int32_t>(value)}});
                break;
            case Type::Float: {
                float f = std::get<float>(value);
                // The JSON library would dump NaN or infinity as null, and ReadFile() rejects a
                // whole file over a "float" that is not a number, so one such value would cost the
                // other entries at the next load.
                if (!std::isfinite(f)) {
                    // JSON has no spelling for these; the key keeps its value in memory only.
                    log_.Warning("prefs: not saving \"{}\": float {} is not finite", key, f);
                    continue;
                }
                entries.emplace_back(key, Json{{"float", FloatForJson(f)}});
                break;
            }
            case Type::String:
                entries.emplace_back(key, Json{{"string", std::get<std::string>(value)}});
                break;
        }
    }
    Json root = Json::object();
    root["version"] = kFormatVersion;
    root["values"] = std::move(values);
    // Text that is not valid UTF-8 is written with U+FFFD replacements rather than failing.
    const std::string text =
        root.dump(2, ' ', /*ensure_ascii=*/false, Json::error_handler_t::replace) + "\n";

    std::string backupWarning;
    bool ok = SafeFile::WriteAtomically(file, text, error, backupWarning);
    // Trouble with the backup is reported apart from the result: it is logged here, while ok alone
    // decides what Save() returns.
    if (!backupWarning.empty()) log_.Warning("prefs: {}", backupWarning);
    return ok;
}

}  // namespace sb
