/*
 * Counts errors and warnings, prints to stderr if the level allows it, then passes every message
 * to the sinks in the order they were added.
 */
#include "platform/core/Log.h"

#include <cstdio>

namespace sb {

const char* LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view message) {
    if (level == LogLevel::Error) ++errorCount_;
    if (level == LogLevel::Warning) ++warningCount_;
    if (stderrEnabled_ && level >= stderrLevel_) {
        // A string_view need not end in a null, so its length is passed as the precision.
        std::fprintf(stderr, "[%s] %.*s\n", LogLevelName(level), static_cast<int>(message.size()),
                     message.data());
    }
    for (const auto& e : sinks_)
        e.sink(level, message);
}

int Log::AddSink(Sink sink) {
    sinks_.push_back({nextSinkId_, std::move(sink)});
    // Ids count up and are not reused, so removing one twice does nothing.
    return nextSinkId_++;
}

void Log::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

}  // namespace sb
