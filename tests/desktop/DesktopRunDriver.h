#pragma once
// Drives a headless engine through the desktop's input mapping, one frame at a time: SDL events
// go through DesktopInput into the engine's input before each step, exactly as the desktop
// backend feeds what it polls from a window. The desktop tests mix it into their fixtures.
#include <initializer_list>
#include <memory>

#include <SDL.h>

#include "TestEngine.h"
#include "platform/core/Engine.h"
#include "platform/desktop/DesktopInput.h"

namespace sb::test {

class DesktopRunDriver {
protected:
    // One frame with `events` fed before it, as the backend polls them.
    void Frame(std::initializer_list<SDL_Event> events = {}) {
        for (const SDL_Event& e : events)
            mapper.Handle(e, engine->input());
        mapper.Tick(static_cast<float>(kFrame), engine->input());
        engine->Step(kFrame);
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    // Frames until `done` holds, at most `limit` of them; whether it held.
    template <class F>
    bool FramesUntil(F done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    std::unique_ptr<Engine> engine;
    DesktopInput mapper;
};

}  // namespace sb::test
