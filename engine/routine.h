#pragma once
// Frame routines: C++20 coroutines owned by a component and resumed by the world once per frame, after
// the updates. A routine waits with
//   co_await NextFrame{};          // the next frame
//   co_await Seconds{t};           // t seconds of game (scaled) time
//   co_await RealSeconds{t};       // t seconds of unscaled time
//   co_await Until{[&] { ... }};   // until the condition holds (checked at once, then once per frame)
//   co_await OtherRoutine(...);    // a nested routine, started at once; resumes when it finishes
// Deactivating the owner's object, destroying the owner or StopAllRoutines() stops them; a routine that
// stops itself runs on to its next wait and ends there.
#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

#include "engine/recycled_memory.h"

namespace Engine {

class Component;
struct RoutineTask;

class Routine {
public:
    struct promise_type {
        RoutineTask* task = nullptr;
        std::coroutine_handle<promise_type> parent;

        // Frames are recycled: starting a routine costs no allocation once one of its size has ended.
        static void* operator new(std::size_t size) { return RecycledMemory::Allocate(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { RecycledMemory::Release(frame, size); }

        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept;
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    ~Routine() { Reset(); }
    bool Valid() const { return static_cast<bool>(handle_); }
    Handle handle() const { return handle_; }

    // Awaiting a routine from another one runs it as a nested step.
    bool await_ready() const noexcept { return !handle_ || handle_.done(); }
    std::coroutine_handle<> await_suspend(Handle awaiting) noexcept;
    void await_resume() const noexcept {}

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

enum class WaitKind { None, Frame, GameSeconds, RealSeconds, Condition };

struct RoutineTask {
    Component* owner = nullptr;
    Routine root;
    std::coroutine_handle<> top;  // innermost routine that runs
    WaitKind wait = WaitKind::None;
    double remaining = 0;
    std::function<bool()> condition;
    bool running = false;
    bool done = false;
    bool stopped = false;
    bool failed = false;  // ended by an exception: enclosing routines do not resume

    // Runs until the next wait or the end.
    void Resume();
    // Whether the current wait is over, given this frame's deltas.
    bool Ready(double scaledDelta, double unscaledDelta);
};

// What StartRoutine returns: tells whether the routine still runs, and stops it.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(std::weak_ptr<RoutineTask> t) : task_(std::move(t)) {}
    bool IsRunning() const {
        auto t = task_.lock();
        return t && !t->done && !t->stopped;
    }
    std::shared_ptr<RoutineTask> Lock() const { return task_.lock(); }
    void Reset() { task_.reset(); }

private:
    std::weak_ptr<RoutineTask> task_;
};

namespace Detail {
template <class P>
RoutineTask* TaskOf(std::coroutine_handle<P> h) {
    return h.promise().task;
}
}  // namespace Detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept { Detail::TaskOf(h)->wait = WaitKind::Frame; }
    void await_resume() const noexcept {}
};

struct Seconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineTask* t = Detail::TaskOf(h);
        t->wait = WaitKind::GameSeconds;
        t->remaining = seconds;
    }
    void await_resume() const noexcept {}
};

struct RealSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        RoutineTask* t = Detail::TaskOf(h);
        t->wait = WaitKind::RealSeconds;
        t->remaining = seconds;
    }
    void await_resume() const noexcept {}
};

struct Until {
    std::function<bool()> condition;
    bool await_ready() const { return !condition || condition(); }
    void await_suspend(Routine::Handle h) {
        RoutineTask* t = Detail::TaskOf(h);
        t->wait = WaitKind::Condition;
        t->condition = std::move(condition);
    }
    void await_resume() const noexcept {}
};

}  // namespace Engine
