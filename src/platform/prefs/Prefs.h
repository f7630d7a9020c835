#pragma once
// The preferences store: a flat map from text keys to typed values (32-bit int, float, text).
// The engine owns one (there is no process-wide instance); components reach it through their
// engine.
//
// Reads and writes act on memory at once; the file changes only at Save(). Save() is atomic:
// the new content goes to "<file>.tmp" (flushed and fsync'd), the previous file becomes
// "<file>.bak", then the temporary is renamed over the file.
//
// Loading never fails: a damaged or unreadable file is moved aside to "<file>.damaged" (so
// nothing it held is lost) and the backup is tried; a damaged backup is moved aside the same way
// and the store starts empty. Each step writes a log line that names the file.
//
// File format (UTF-8 JSON, indented, keys sorted bytewise):
//   {"version": 1, "values": {"CoinBalance": {"int": 250}, "Volume": {"float": 0.5},
//                             "Name": {"string": "x"}}}
// Structural faults (bad JSON, truncation, an unknown version, an entry that is not one of the
// three typed forms) damage the whole file. An int outside the 32-bit range or a float that is
// not finite in single precision damages only its entry, which is skipped with a log line.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sb {

class Log;

class Prefs {
public:
    enum class Type { Int, Float, String };
    // Index order matches Type.
    using Value = std::variant<int32_t, float, std::string>;
    // Where the last Load() found its values.
    enum class LoadSource { None, Primary, Backup };
    using SaveListener = std::function<void(bool succeeded)>;

    // A store with no file: Save() keeps values in memory and reports success.
    explicit Prefs(Log& log);
    // Loads `file` at once (see Load).
    Prefs(std::filesystem::path file, Log& log);

    // Replaces every value with the content of `file` (or its backup, or nothing) and makes
    // `file` the target of later saves. Never throws.
    LoadSource Load(const std::filesystem::path& file);
    // Writes every value to the file. Returns false (with an error log line) on failure; never
    // throws. Calls the save listener with the outcome.
    bool Save();

    // An absent key, or a key holding another type, reads as the default (the type's zero when
    // not given). Values are never converted between types.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);

    // Every key, sorted bytewise; with GetValue this is what the state dump prints.
    std::vector<std::string> Keys() const;
    // The stored type and value, or nothing for an absent key.
    std::optional<Value> GetValue(std::string_view key) const;
    static Type TypeOf(const Value& value) { return static_cast<Type>(value.index()); }

    void SetSaveListener(SaveListener listener) { saveListener_ = std::move(listener); }
    // The file saves go to; empty for a store without a file.
    const std::filesystem::path& path() const { return path_; }
    LoadSource loadSource() const { return loadSource_; }

private:
    using Map = std::map<std::string, Value, std::less<>>;

    // Reads one file into `out`; returns an empty string on success, else the reason it failed.
    std::string ReadFile(const std::filesystem::path& file, Map& out);
    // Renames a damaged file to a free "<file>.damaged[.N]" name; returns the new path or empty.
    std::filesystem::path MoveAside(const std::filesystem::path& file);
    bool SaveTo(const std::filesystem::path& file, std::string& error);

    Log& log_;
    std::filesystem::path path_;
    Map values_;
    SaveListener saveListener_;
    LoadSource loadSource_ = LoadSource::None;
};

}  // namespace sb
