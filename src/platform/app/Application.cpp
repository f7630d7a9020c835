/*
 * Runs the frame loop between an engine and a backend: input, frame time, drivers, then the engine
 * step. A local guard undoes the setup on every way out once the backend is open.
 */
#include "platform/app/Application.h"

#include <chrono>

#include "platform/app/Backend.h"
#include "platform/app/FrameDriver.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace sb {

int Application::Run(Engine& engine, Backend& backend, std::span<FrameDriver* const> drivers) {
    if (!backend.Open(engine)) {
        engine.log().Error("the backend could not be opened");
        return 1;
    }
    // The backend closes (window, sound device) even when a frame throws, before the engine
    // that its sound callback pulls from goes away.
    struct CloseOnExit {
        Engine& engine;
        Backend& backend;
        ~CloseOnExit() {
            // The renderer refers to the backend, so it is removed before the backend closes.
            engine.SetRenderer(nullptr);
            backend.Close(engine);
        }
    } closer{engine, backend};
    engine.SetRenderer([&backend](Engine& e) { backend.Render(e); });
    while (!engine.quitRequested() && !backend.Finished(engine)) {
        if (!backend.PumpEvents(engine)) break;
        const double delta = backend.NextFrameDelta(engine);
        for (FrameDriver* driver : drivers)
            driver->BeforeFrame(engine);
        // Only the step is timed; the drivers' own work stays out of the cost.
        const auto begin = std::chrono::steady_clock::now();
        engine.Step(delta);
        const std::chrono::duration<double> cost = std::chrono::steady_clock::now() - begin;
        for (FrameDriver* driver : drivers)
            driver->AfterFrame(engine, cost.count());
    }
    // Shutdown is evaluated before the guard's destructor runs, so the backend is still open
    // during it.
    return engine.Shutdown() ? 0 : kSaveFailedStatus;
}

}  // namespace sb
