#pragma once
// The event stream of a run: JSON lines {"t":..., "frame":..., "kind":..., ...} for log lines,
// level loads, preference saves, sounds, failed routines, service calls and callbacks. Written
// only when a file is opened (the headless runner's --trace); otherwise every call is cheap.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string_view>

#include "platform/core/Json.h"

namespace sb {

class Time;

class Trace {
public:
    explicit Trace(const Time& time) : time_(time) {}
    ~Trace();
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;

    bool Open(const std::filesystem::path& file);
    void Close();
    bool enabled() const { return file_ != nullptr || listener_ != nullptr; }
    void Event(std::string_view kind, Json fields = Json::object());
    // Tests observe the stream without a file.
    void SetListener(std::function<void(const Json&)> listener) { listener_ = std::move(listener); }

private:
    const Time& time_;
    std::FILE* file_ = nullptr;
    std::function<void(const Json&)> listener_;
};

}  // namespace sb
