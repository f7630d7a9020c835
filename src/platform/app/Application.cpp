#include "platform/app/Application.h"

#include "platform/app/Backend.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace sb {

int Application::Run(Engine& engine, Backend& backend) {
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
            engine.SetRenderer(nullptr);
            backend.Close(engine);
        }
    } closer{engine, backend};
    engine.SetRenderer([&backend](Engine& e) { backend.Render(e); });
    while (!engine.quitRequested() && !backend.Finished(engine)) {
        if (!backend.PumpEvents(engine)) break;
        engine.Step(backend.NextFrameDelta(engine));
    }
    engine.Shutdown();
    return 0;
}

}  // namespace sb
