#pragma once
// The application loop: frames until the backend finishes, the user closes the window or the
// game quits; then an orderly shutdown (preferences saved).
namespace sb {

class Backend;
class Engine;

class Application {
public:
    // Returns the process exit code.
    static int Run(Engine& engine, Backend& backend);
};

}  // namespace sb
