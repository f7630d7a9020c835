#pragma once
// Routines: C++20 coroutines run by the engine. A function returning `Routine` only creates it;
// `Behaviour::StartCoroutine` starts it on a host, runs its first part at once and resumes it
// after each wait:
//   co_await WaitForSeconds(0.5f);      // game time (scaled); 0 resumes next frame
//   co_await WaitForRealSeconds(0.2f);  // real time (unscaled)
//   co_await NextFrame();               // the next frame
//   co_await OtherRoutine();            // runs it on the same host and waits for its end
//   co_await handle;                    // waits for an already started routine to end
// A routine ends for good when its host object is removed or deactivated.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace sb {

class RoutineScheduler;

using RoutineId = uint64_t;

enum class RoutineWait : uint8_t { None, Frame, GameTime, RealTime, Routine };

class [[nodiscard]] Routine {
public:
    struct promise_type {
        RoutineScheduler* scheduler = nullptr;
        RoutineId id = 0;
        RoutineWait wait = RoutineWait::None;
        double until = 0;
        int64_t frame = 0;
        RoutineId waitFor = 0;
        std::exception_ptr error;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() noexcept {}
        void unhandled_exception() noexcept { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : h_(h) {}
    Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (h_) h_.destroy();
            h_ = std::exchange(o.h_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (h_) h_.destroy();
    }

    bool valid() const { return static_cast<bool>(h_); }
    Handle release() { return std::exchange(h_, {}); }

    // `co_await SubRoutine()` inside a routine: start it on the same host and wait for its end.
    struct Awaiter;
    Awaiter operator co_await() &&;

private:
    Handle h_;
};

struct Routine::Awaiter {
    Routine routine;
    bool await_ready() const noexcept { return !routine.valid(); }
    bool await_suspend(Handle parent);
    void await_resume() const noexcept {}
};
inline Routine::Awaiter Routine::operator co_await() && {
    return Awaiter{std::move(*this)};
}

// Names a started routine; compares equal to nothing once the routine is gone.
struct RoutineHandle {
    RoutineId id = 0;
    explicit operator bool() const { return id != 0; }

    struct Awaiter {
        RoutineId target;
        bool await_ready() const noexcept { return target == 0; }
        bool await_suspend(Routine::Handle h) noexcept;
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() const { return Awaiter{id}; }
};

struct WaitForSeconds {
    float seconds;
    explicit WaitForSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct WaitForRealSeconds {
    float seconds;
    explicit WaitForRealSeconds(float s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) noexcept;
    void await_resume() const noexcept {}
};

}  // namespace sb
