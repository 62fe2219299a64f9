/*
 * Runs nested coroutines as one RoutineTask whose `top` is the innermost handle. Awaiting a
 * Routine makes the child the top; its FinalAwaiter hands control back to the parent or marks the
 * task done. Resume runs until an awaiter sets `wait`, and Ready tells when that wait is over.
 */
#include "engine/routine.h"

#include <exception>

#include "engine/log.h"

namespace Engine {

std::coroutine_handle<> Routine::promise_type::FinalAwaiter::await_suspend(
    std::coroutine_handle<promise_type> h) noexcept {
    promise_type& p = h.promise();
    // After a failure the parent is not resumed: it stays suspended until its frame is destroyed.
    if (p.parent && !(p.task && p.task->failed)) {
        p.task->top = p.parent;
        return p.parent;
    }
    if (p.task) p.task->done = true;
    return std::noop_coroutine();
}

void Routine::promise_type::unhandled_exception() {
    // A failing routine ends; the failure never reaches the frame loop.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("[Routine] Stopped by an exception: ") + e.what());
    } catch (...) {
        Log::Error("[Routine] Stopped by an exception");
    }
    if (task) {
        // Runs before final_suspend, so FinalAwaiter already sees the flag.
        task->failed = true;
        task->stopped = true;
    }
}

std::coroutine_handle<> Routine::await_suspend(Handle awaiting) noexcept {
    RoutineTask* task = awaiting.promise().task;
    // The child shares the task, so its own waits suspend the whole chain.
    handle_.promise().task = task;
    handle_.promise().parent = awaiting;
    task->top = handle_;
    return handle_;
}

void RoutineTask::Resume() {
    if (done || stopped || !top) return;
    // Cleared before resuming, because the awaiters set it during top.resume().
    wait = WaitKind::None;
    condition = nullptr;
    running = true;
    top.resume();
    running = false;
    // A routine that ended without waiting (or stopped by an exception) is over.
    if (wait == WaitKind::None && !done) stopped = true;
}

bool RoutineTask::Ready(double scaledDelta, double unscaledDelta) {
    switch (wait) {
        case WaitKind::Frame:
            return true;
        case WaitKind::GameSeconds:
            remaining -= scaledDelta;
            // The tolerance absorbs rounding, so ten steps of 0.1 complete a wait of 1 second.
            return remaining <= 1e-6;
        case WaitKind::RealSeconds:
            remaining -= unscaledDelta;
            return remaining <= 1e-6;
        case WaitKind::Condition:
            return !condition || condition();
        case WaitKind::None:
            return false;
    }
    return false;
}

}  // namespace Engine
