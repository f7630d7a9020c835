/*
 * Stamps each event with the game clock and frame number, then hands it to the listener and writes
 * it to the open file as one line.
 */
#include "platform/core/Trace.h"

#include "platform/core/Time.h"

namespace sb {

Trace::~Trace() {
    Close();
}

bool Trace::Open(const std::filesystem::path& file) {
    Close();
    file_ = std::fopen(file.c_str(), "w");
    return file_ != nullptr;
}

void Trace::Close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
}

void Trace::Event(std::string_view kind, Json fields) {
    if (!enabled()) return;
    Json line = Json::object();
    line["t"] = time_.time();
    line["frame"] = time_.frameCount();
    line["kind"] = kind;
    if (fields.is_object()) {
        // Copied after the stamps, so a field called "t", "frame" or "kind" replaces the stamp.
        for (auto& [k, v] : fields.items())
            line[k] = v;
    }
    if (listener_) listener_(line);
    if (file_) {
        // Invalid UTF-8 in a string is replaced; the default handler would throw.
        std::string text = line.dump(-1, ' ', false, Json::error_handler_t::replace);
        std::fputs(text.c_str(), file_);
        std::fputc('\n', file_);
        // Flushed per line so that earlier events survive a crash.
        std::fflush(file_);
    }
}

}  // namespace sb
