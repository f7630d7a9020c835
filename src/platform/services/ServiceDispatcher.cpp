/*
 * Traces service calls at once and holds callbacks in one first-in, first-out queue until a later
 * frame. Posting stamps an entry with the current frame; Deliver takes entries from the front and
 * runs those with an older stamp. Bound entries are checked against their owner and traced on the
 * way out, while unbound ones go straight to their function.
 */
#include "platform/services/ServiceDispatcher.h"

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/Trace.h"

namespace sb {

void ServiceDispatcher::Call(std::string_view service, std::string_view call, Json args,
                             Json result) {
    Trace& trace = engine_.trace();
    if (!trace.enabled()) return;
    Json fields = {{"service", service}, {"call", call}, {"args", std::move(args)}};
    if (!result.is_null()) fields["result"] = std::move(result);
    trace.Event("service", std::move(fields));
}

void ServiceDispatcher::TraceCallback(std::string_view service, std::string_view callback,
                                      const Json& args, bool delivered) {
    Trace& trace = engine_.trace();
    if (!trace.enabled()) return;
    trace.Event(
        "service-callback",
        {{"service", service}, {"callback", callback}, {"args", args}, {"delivered", delivered}});
}

void ServiceDispatcher::Post(std::string_view service, std::string_view callback, Json args,
                             Handle<Object> owner, std::function<void()> fn) {
    queue_.push_back(Entry{engine_.time().frameCount(), true, std::move(owner),
                           std::string(service), std::string(callback), std::move(args),
                           std::move(fn)});
}

void ServiceDispatcher::PostUnbound(std::function<void()> fn) {
    // `bound` stays false, so Deliver neither traces this entry nor drops it for its empty owner.
    Entry e;
    e.frame = engine_.time().frameCount();
    e.fn = std::move(fn);
    queue_.push_back(std::move(e));
}

void ServiceDispatcher::Deliver() {
    const int64_t frame = engine_.time().frameCount();
    // Entries are appended as frames advance, so the front is the oldest and one comparison
    // suffices. A callback posted during frame 10 waits for frame 11, which also stops callbacks
    // that post callbacks from looping here.
    while (!queue_.empty() && queue_.front().frame < frame) {
        // The entry leaves the queue before its function runs, since that function may post more
        // entries.
        Entry e = std::move(queue_.front());
        queue_.pop_front();
        if (e.bound) {
            const bool alive = static_cast<bool>(e.owner);
            TraceCallback(e.service, e.callback, e.args, alive);
            if (!alive) continue;
        }
        if (e.fn) e.fn();
    }
}

}  // namespace sb
