#pragma once
// Owns every running routine of an engine and resumes those whose wait is over, in the order they
// were started. Routines end when their host object is removed or deactivated, when stopped, or
// when they return; a routine that throws is logged (and traced) and ends.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Handle.h"
#include "platform/core/Routine.h"

namespace sb {

class Behaviour;
class GameObject;
class Time;

class RoutineScheduler {
public:
    explicit RoutineScheduler(const Time& time) : time_(time) {}
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    // Runs the routine's first part now; returns a null handle when it finished in that part.
    RoutineHandle Start(Routine routine, Behaviour& host);
    // Starts `routine` on the host of the running routine `parent` (a nested `co_await`).
    RoutineHandle StartNested(Routine routine, RoutineId parent);
    void Stop(RoutineId id);
    void StopAll(const Behaviour& host);
    // Ends every routine hosted on `object` or any of its descendants.
    void StopAllUnder(const GameObject& object);
    void StopEverything();

    // One pass: resumes routines whose wait is over (those started during the pass wait at
    // least until the next frame).
    void ResumeDue();

    bool IsRunning(RoutineId id) const { return byId_.count(id) != 0; }
    // Stopped while its code runs: it ends at its next suspension.
    bool IsStopping(RoutineId id) const {
        auto it = byId_.find(id);
        return it != byId_.end() && it->second->cancelled;
    }
    size_t count() const { return byId_.size(); }
    double gameTime() const;
    double realTime() const;
    int64_t frame() const;

    // Called with a message for each routine that ended with an error.
    void SetFailureHandler(std::function<void(const std::string&)> handler) {
        onFailure_ = std::move(handler);
    }

private:
    struct Entry {
        RoutineId id;
        Routine::Handle handle;
        Handle<Behaviour> host;
        const GameObject* hostObject;
        bool finished = false;
        bool cancelled = false;
        // Its code is on the stack (it may have started the routine that runs now): it ends
        // when it next suspends, never while its frame is in use.
        bool resuming = false;
    };
    bool Ready(const Entry& e) const;
    void Resume(Entry& e);
    void Finish(Entry& e);
    void Compact();

    const Time& time_;
    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<RoutineId, Entry*> byId_;
    RoutineId nextId_ = 1;
    Entry* running_ = nullptr;
    bool dirty_ = false;
    std::function<void(const std::string&)> onFailure_;
};

}  // namespace sb
