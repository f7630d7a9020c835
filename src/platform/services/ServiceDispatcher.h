#pragma once
// The services' way back into the game: writes every service call to the trace ("service"
// events) and queues callbacks, which run on the main thread inside Services::Update (frame step
// 8) of a later frame than the one they were queued in, first queued first run, never inside the
// call that caused them. A callback bound to an owner (a component or a scene object) is dropped
// when the owner is gone by then; the drop is traced too ("service-callback", delivered false).
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "platform/core/Handle.h"
#include "platform/core/Json.h"

namespace sb {

class Engine;

class ServiceDispatcher {
public:
    explicit ServiceDispatcher(Engine& engine) : engine_(engine) {}

    // A "service" trace event: {"service", "call", "args"} and, when not null, "result".
    void Call(std::string_view service, std::string_view call, Json args = Json::object(),
              Json result = nullptr);
    // A "service-callback" trace event: {"service", "callback", "args", "delivered"}.
    void TraceCallback(std::string_view service, std::string_view callback, const Json& args,
                       bool delivered);

    // Runs `fn` on a later frame when `owner` still exists, traced as `callback` with `args`.
    void Post(std::string_view service, std::string_view callback, Json args, Handle<Object> owner,
              std::function<void()> fn);
    // Runs `fn` on a later frame whatever exists then; `fn` traces what it delivers itself.
    void PostUnbound(std::function<void()> fn);

    // Frame step 8: runs the callbacks queued before this frame. Callbacks they queue wait for
    // the next frame.
    void Deliver();
    size_t pendingCount() const { return queue_.size(); }

private:
    struct Entry {
        int64_t frame = 0;
        bool bound = false;
        Handle<Object> owner;
        std::string service;
        std::string callback;
        Json args;
        std::function<void()> fn;
    };

    Engine& engine_;
    std::deque<Entry> queue_;
};

}  // namespace sb
