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
    // The exit status when the loop ended but the orderly shutdown could not save (an unwritable
    // data directory): the player's progress since the last successful save is lost.
    static constexpr int kSaveFailedStatus = 3;

    // Returns the process exit code: 0, 1 when the backend cannot open, kSaveFailedStatus.
    static int Run(Engine& engine, Backend& backend, std::span<FrameDriver* const> drivers = {});
};

}  // namespace sb
