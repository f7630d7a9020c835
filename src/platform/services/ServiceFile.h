#pragma once
// A small JSON file of a service (leaderboard.json, store.json) in the data directory.
//
// Save is atomic: the text goes to "<file>.tmp" (flushed and fsync'd), the previous file becomes
// "<file>.bak", then the temporary is renamed over the file. Load reads the file, else its
// backup; a damaged file is moved aside to "<file>.damaged" (so a later save cannot push the
// good backup out) and each fallback writes a log line naming the file.
#include <filesystem>
#include <optional>
#include <string>

#include "platform/core/Json.h"

namespace sb {

class Log;

class ServiceFile {
public:
    ServiceFile(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}

    // The file's JSON object, or nothing when neither the file nor its backup holds one.
    std::optional<Json> Load();
    // False with an error log line on failure; never throws.
    bool Save(const Json& content);
    const std::filesystem::path& path() const { return file_; }

private:
    // The file's object; nothing with `damage` empty when it does not exist, or with `damage`
    // saying what is wrong with it.
    std::optional<Json> Read(const std::filesystem::path& file, std::string& damage);
    void MoveAside(const std::filesystem::path& file);

    std::filesystem::path file_;
    Log& log_;
};

}  // namespace sb
