#pragma once
// The engine's debug log. Each engine owns one; lines go to stderr (from a chosen level up) and to
// every attached sink (the headless trace, tests).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <fmt/format.h>

namespace sb {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

const char* LogLevelName(LogLevel level);

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    void Write(LogLevel level, std::string_view message);
    template <class... A>
    void Debug(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Debug, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void Info(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Info, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void Warning(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<A>(a)...));
    }
    template <class... A>
    void Error(fmt::format_string<A...> f, A&&... a) {
        Write(LogLevel::Error, fmt::format(f, std::forward<A>(a)...));
    }

    // Lines below this level are not written to stderr (sinks still see them).
    void SetStderrLevel(LogLevel level) { stderrLevel_ = level; }
    void SetStderrEnabled(bool on) { stderrEnabled_ = on; }
    int AddSink(Sink sink);
    void RemoveSink(int id);
    int errorCount() const { return errorCount_; }
    int warningCount() const { return warningCount_; }

private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    int nextSinkId_ = 1;
    LogLevel stderrLevel_ = LogLevel::Info;
    bool stderrEnabled_ = true;
    int errorCount_ = 0;
    int warningCount_ = 0;
};

}  // namespace sb
