/*
 * Drives coroutines from start to end on the engine's thread of control. Start wraps a coroutine
 * frame in an Entry, registers its id and resumes it at once; the awaiters at the bottom write
 * into the promise what it waits for, and ResumeDue polls that through Ready once per pass. Ending
 * has two steps: Finish destroys the frame and forgets the id, while Compact later drops the Entry
 * itself. A routine whose code is on the stack is only flagged by Stop, and Resume finishes it
 * once control comes back.
 */
#include "platform/core/RoutineScheduler.h"

#include <exception>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace sb {

namespace {
// Game-time waits resume at the first frame whose clock has reached the target; the tolerance
// absorbs the rounding of summed frame times (30 frames of 1/60 s are 0.5 s).
constexpr double kWaitTolerance = 1e-6;

// The root counts as under itself; a null object is under nothing.
bool IsUnder(const GameObject* object, const GameObject& root) {
    for (const Transform* t = object ? &object->transform() : nullptr; t; t = t->parent()) {
        if (&t->gameObject() == &root) return true;
    }
    return false;
}
}  // namespace

RoutineScheduler::~RoutineScheduler() {
    StopEverything();
}

double RoutineScheduler::gameTime() const {
    return time_.timeAsDouble();
}
double RoutineScheduler::realTime() const {
    return time_.realtimeAsDouble();
}
int64_t RoutineScheduler::frame() const {
    return time_.frameCount();
}

RoutineHandle RoutineScheduler::Start(Routine routine, Behaviour& host) {
    if (!routine.valid()) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->handle = routine.release();
    entry->host = Handle<Behaviour>(&host);
    entry->hostObject = &host.gameObject();
    auto& promise = entry->handle.promise();
    promise.scheduler = this;
    promise.id = entry->id;
    // The Entry lives on the heap, so this pointer stays good when a nested Start grows entries_
    // during Resume.
    Entry* e = entry.get();
    entries_.push_back(std::move(entry));
    // Registered before the first resume, so that code run in the first part can already find,
    // stop or nest under this id.
    byId_[e->id] = e;
    Resume(*e);
    return e->finished ? RoutineHandle{} : RoutineHandle{e->id};
}

RoutineHandle RoutineScheduler::StartNested(Routine routine, RoutineId parent) {
    auto it = byId_.find(parent);
    Behaviour* host = it != byId_.end() ? it->second->host.get() : nullptr;
    if (!host) return {};
    return Start(std::move(routine), *host);
}

void RoutineScheduler::Stop(RoutineId id) {
    auto it = byId_.find(id);
    if (it == byId_.end()) return;
    Entry* e = it->second;
    // Destroying a frame whose code is still executing would be undefined behaviour, so only the
    // flag is set here.
    if (e->resuming) {
        e->cancelled = true;
    } else {
        Finish(*e);
    }
}

void RoutineScheduler::StopAll(const Behaviour& host) {
    for (auto& e : entries_) {
        if (!e->finished && e->host.get() == &host) Stop(e->id);
    }
}

void RoutineScheduler::StopAllUnder(const GameObject& object) {
    for (auto& e : entries_) {
        if (!e->finished && IsUnder(e->hostObject, object)) Stop(e->id);
    }
}

void RoutineScheduler::StopEverything() {
    for (auto& e : entries_) {
        if (!e->finished) Stop(e->id);
    }
    // With a routine on the stack, the finished entries stay until a later Compact.
    if (!running_) Compact();
}

bool RoutineScheduler::Ready(const Entry& e) const {
    const auto& p = e.handle.promise();
    int64_t now = time_.frameCount();
    switch (p.wait) {
        case RoutineWait::None:
            return true;
        case RoutineWait::Frame:
            return now > p.frame;
        case RoutineWait::GameTime:
            // The frame test makes a wait of 0 last until the next frame. With until at 2.5, a
            // clock summed to 2.4999999 counts as reached.
            return now > p.frame && time_.timeAsDouble() + kWaitTolerance >= p.until;
        case RoutineWait::RealTime:
            return now > p.frame && time_.realtimeAsDouble() + kWaitTolerance >= p.until;
        case RoutineWait::Routine:
            // Ids are handed out in rising order and leave byId_ on ending, so an absent id means
            // the routine is over. A nested child sits after its parent in entries_, so when it
            // ends in one pass the parent goes on in the next.
            return byId_.count(p.waitFor) == 0;
    }
    return true;
}

void RoutineScheduler::ResumeDue() {
    // Fixed before the loop: routines started during the pass are appended beyond n and not
    // visited.
    size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        Entry& e = *entries_[i];
        if (e.finished) continue;
        Behaviour* host = e.host.get();
        // Tests the host's object, not the behaviour's own enabled flag.
        if (!host || !host->gameObject().activeInHierarchy()) {
            Finish(e);
            continue;
        }
        if (Ready(e)) Resume(e);
    }
    Compact();
}

void RoutineScheduler::Resume(Entry& e) {
    // Resumes nest when a routine starts another, so the outer one is put back afterwards.
    Entry* outer = running_;
    running_ = &e;
    e.handle.promise().wait = RoutineWait::None;
    e.resuming = true;
    e.handle.resume();
    e.resuming = false;
    running_ = outer;
    auto& p = e.handle.promise();
    if (p.error) {
        std::string message = "routine failed";
        try {
            std::rethrow_exception(p.error);
        } catch (const std::exception& ex) {
            message += std::string(": ") + ex.what();
        } catch (...) {
        }
        if (Behaviour* host = e.host.get()) {
            message += " (host " + host->gameObject().path() + " " + host->type().name() + ")";
        }
        p.error = nullptr;
        // Reported before Finish, so the id still counts as running inside the handler.
        if (onFailure_) onFailure_(message);
        Finish(e);
        return;
    }
    if (e.handle.done() || e.cancelled) Finish(e);
}

void RoutineScheduler::Finish(Entry& e) {
    if (e.finished) return;
    e.finished = true;
    byId_.erase(e.id);
    // The id and handle are cleared before the frame's locals are destroyed, so a destructor that
    // stops this id finds nothing.
    Routine::Handle h = std::exchange(e.handle, {});
    if (h) h.destroy();
    dirty_ = true;
}

void RoutineScheduler::Compact() {
    // Erasing while a routine runs could free an Entry that Resume still refers to.
    if (!dirty_ || running_) return;
    std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->finished; });
    dirty_ = false;
}

// --- awaiters ---------------------------------------------------------------------------------

void WaitForSeconds::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = RoutineWait::GameTime;
    p.until = p.scheduler->gameTime() + static_cast<double>(seconds);
    p.frame = p.scheduler->frame();
}

void WaitForRealSeconds::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = RoutineWait::RealTime;
    p.until = p.scheduler->realTime() + static_cast<double>(seconds);
    p.frame = p.scheduler->frame();
}

void NextFrame::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    p.wait = RoutineWait::Frame;
    p.frame = p.scheduler->frame();
}

bool Routine::Awaiter::await_suspend(Routine::Handle parent) {
    auto& p = parent.promise();
    // The child's first part runs inside this call. A null handle means it already finished or the
    // host is gone; returning false then lets the parent continue without suspending.
    RoutineHandle child = p.scheduler->StartNested(std::move(routine), p.id);
    // A parent stopped by the child's first part does not go on past the wait.
    if (!child) return p.scheduler->IsStopping(p.id);
    p.wait = RoutineWait::Routine;
    p.waitFor = child.id;
    return true;
}

bool RoutineHandle::Awaiter::await_suspend(Routine::Handle h) noexcept {
    auto& p = h.promise();
    // Waiting for a routine that has already ended does not suspend.
    if (!p.scheduler->IsRunning(target)) return false;
    p.wait = RoutineWait::Routine;
    p.waitFor = target;
    return true;
}

}  // namespace sb
