#pragma once
// Methods invoked by name after a delay and at intervals, on game time. Calls of one pass run in
// the order they were scheduled; an interval shorter than the frame catches up within the frame
// (each call sees that frame's time). Invocations end when their component's object is removed
// (not when the component is disabled or the object deactivated).
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Handle.h"

namespace sb {

class Behaviour;
class Log;
class Time;
struct MethodInfo;

class InvokeScheduler {
public:
    InvokeScheduler(const Time& time, Log& log) : time_(time), log_(log) {}

    // interval < 0: call once.
    void Schedule(Behaviour& target, std::string_view method, float delay, float interval);
    // Empty method name: every invocation of the target.
    void Cancel(const Behaviour& target, std::string_view method);
    bool IsInvoking(const Behaviour& target, std::string_view method) const;
    void RunDue();
    void Clear() { entries_.clear(); }
    size_t count() const { return entries_.size(); }

private:
    struct Entry {
        Handle<Behaviour> target;
        const MethodInfo* method;
        std::string name;
        double next;
        double interval;
        bool done = false;
    };
    const Time& time_;
    Log& log_;
    std::vector<Entry> entries_;
    bool running_ = false;
};

}  // namespace sb
