#pragma once
// The one seam between the engine's frame loop and what runs it: the headless runner (fixed
// 1/60 s frames, scripted input, no output) or the desktop window (real time, keyboard and
// mouse, OpenGL, a sound device).
namespace sb {

class Engine;

class Backend {
public:
    virtual ~Backend() = default;
    // Prepares the backend for this engine; false when it cannot run (no display, ...).
    virtual bool Open(Engine& engine) = 0;
    // Queues this frame's input into the engine; false when the user asked to close.
    virtual bool PumpEvents(Engine& engine) = 0;
    // The real time, in seconds, that the coming frame lasts (the desktop paces frames here).
    virtual double NextFrameDelta(Engine& engine) = 0;
    // Step 8 of the frame: draw the rendering state.
    virtual void Render(Engine& engine) { (void)engine; }
    // True once the run is over (the headless runner's --seconds/--frames).
    virtual bool Finished(const Engine& engine) const {
        (void)engine;
        return false;
    }
    virtual void Close(Engine& engine) { (void)engine; }
};

}  // namespace sb
