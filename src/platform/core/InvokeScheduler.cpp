/*
 * Keeps a list of pending by-name calls and fires those whose time has come. Schedule resolves the
 * name once and appends an entry, Cancel marks entries done, and RunDue calls what is due and
 * erases the finished ones last. A called method may itself schedule or cancel, so RunDue's
 * indexes must stay valid until its loop ends.
 */
#include "platform/core/InvokeScheduler.h"

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

namespace {
// Catch-up is bounded per frame; with the engine's maximum frame time this is never reached by
// sane intervals, it only protects against an interval of a few microseconds.
constexpr int kMaxCallsPerFrame = 1000;
// In seconds: a call due within a microsecond counts as due, so rounding in the summed times does
// not push it to the next frame.
constexpr double kTolerance = 1e-6;
}  // namespace

void InvokeScheduler::Schedule(Behaviour& target, std::string_view method, float delay,
                               float interval) {
    const MethodInfo* m = target.type().FindMethod(method);
    if (!m) {
        log_.Error("{} on {} has no method \"{}\" to invoke", target.type().name(),
                   target.gameObject().path(), method);
        return;
    }
    double now = time_.timeAsDouble();
    entries_.push_back({Handle<Behaviour>(&target), m, std::string(method),
                        now + static_cast<double>(delay < 0 ? 0 : delay),
                        static_cast<double>(interval)});
}

void InvokeScheduler::Cancel(const Behaviour& target, std::string_view method) {
    for (auto& e : entries_) {
        // Only marked, not erased: erasing here would shift the entries under RunDue when a called
        // method cancels. count() includes the entry until RunDue ends.
        if (e.target.get() == &target && (method.empty() || e.name == method)) e.done = true;
    }
}

bool InvokeScheduler::IsInvoking(const Behaviour& target, std::string_view method) const {
    for (const auto& e : entries_) {
        if (!e.done && e.target.get() == &target && (method.empty() || e.name == method)) {
            return true;
        }
    }
    return false;
}

void InvokeScheduler::RunDue() {
    double now = time_.timeAsDouble();
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        // Index access: a call may schedule more (appended, due from the next pass).
        int calls = 0;
        // With next 1.0, interval 0.25 and now 1.6, this calls for 1.0, 1.25 and 1.5, then leaves
        // next at 1.75.
        while (!entries_[i].done && now + kTolerance >= entries_[i].next) {
            Behaviour* target = entries_[i].target.get();
            if (!target) {
                entries_[i].done = true;
                break;
            }
            const MethodInfo* m = entries_[i].method;
            // The entry is updated before the call, so a one-shot method already reads as not
            // pending inside itself and can schedule itself again.
            if (entries_[i].interval < 0) {
                entries_[i].done = true;
            } else if (entries_[i].interval <= 0) {
                entries_[i].next = now + kTolerance * 2;  // zero interval: once per frame
            } else {
                entries_[i].next += entries_[i].interval;
            }
            m->call(*target, {});
            if (++calls >= kMaxCallsPerFrame) {
                entries_[i].next = now + entries_[i].interval;
                // Looked up again because the call may have removed the target.
                if (Behaviour* t = entries_[i].target.get()) {
                    log_.Error(
                        "{} on {}: \"{}\" invoked {} times in one frame; the calls it is "
                        "behind are dropped",
                        t->type().name(), t->gameObject().path(), entries_[i].name,
                        kMaxCallsPerFrame);
                }
                break;
            }
        }
    }
    std::erase_if(entries_, [](const Entry& e) { return e.done || !e.target; });
}

}  // namespace sb
