#pragma once
// Something that runs beside the frame loop without being part of the scene: a test driver that
// plays the game through the input queue as a person would, a recorder of frame costs. The engine
// knows nothing of what a driver does; the executable decides which drivers run.
//
// Per frame the application loop calls, for every driver in the order given: BeforeFrame after
// the backend has queued the frame's input and before the engine steps (events queued here are
// applied in the coming frame's step 1, like a person's), and AfterFrame after the step with the
// step's cost in seconds of real (wall-clock) time.
namespace sb {

class Engine;

class FrameDriver {
public:
    virtual ~FrameDriver() = default;
    virtual void BeforeFrame(Engine& engine) { (void)engine; }
    virtual void AfterFrame(Engine& engine, double stepSeconds) {
        (void)engine;
        (void)stepSeconds;
    }
};

}  // namespace sb
