#pragma once
// Reads the window's back buffer (after the frame is drawn, before it is presented) and writes
// it as an opaque RGBA PNG, top row first as image viewers expect.
#include <filesystem>
#include <string>

namespace sb {

class Screenshot {
public:
    // False with a reason in `error` when the file cannot be written.
    static bool Capture(int width, int height, const std::filesystem::path& file,
                        std::string& error);
};

}  // namespace sb
