#pragma once
// The application loop: frames until the backend finishes, the user closes the window or the
// game quits; then an orderly shutdown (preferences saved). Frame drivers (FrameDriver.h), when
// given, run before and after every frame.
#include <span>

namespace sb {

class Backend;
class Engine;
class FrameDriver;

class Application {
public:
    // Returns the process exit code.
    static int Run(Engine& engine, Backend& backend, std::span<FrameDriver* const> drivers = {});
};

}  // namespace sb
