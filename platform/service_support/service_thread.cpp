/*
 * Runs posted work one piece at a time, in posting order, on a thread of its own. The mutex guards
 * the queue, the stop flag and the counters that Flush compares.
 */
#include "platform/service_support/service_thread.h"

#include <pthread.h>

#include <exception>

#include "engine/assert.h"
#include "engine/log.h"

namespace Platform {

ServiceThread::ServiceThread(std::string name) : name_(std::move(name)), thread_([this] { Run(); }) {
    // Linux allows 15 characters plus the terminator and refuses longer names.
    pthread_setname_np(thread_.native_handle(), name_.substr(0, 15).c_str());
}

ServiceThread::~ServiceThread() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    // Run leaves only on an empty queue, so this waits for all work still queued.
    thread_.join();
}

void ServiceThread::Post(std::function<void()> work) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(std::move(work));
        ++posted_;
    }
    wake_.notify_one();
}

void ServiceThread::Flush() {
    VELORIN_ASSERT(!IsCurrent(), "[ServiceThread] Flush from its own thread would wait for itself");
    std::unique_lock lock(mutex_);
    // With 5 posted and 3 finished it waits for the fifth; later posts do not prolong it.
    uint64_t target = posted_;
    done_.wait(lock, [&] { return finished_ >= target; });
}

void ServiceThread::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
        if (queue_.empty()) return;  // stopping, and nothing is left
        std::function<void()> work = std::move(queue_.front());
        queue_.pop_front();
        lock.unlock();
        try {
            work();
        } catch (const std::exception& e) {
            Engine::Log::Error("[" + name_ + "] Work failed: " + e.what());
        }
        work = nullptr;  // what it held goes before the lock is taken: its destructors may post
        lock.lock();
        // Work that threw a standard exception counts too, or Flush would wait forever.
        ++finished_;
        done_.notify_all();
    }
}

}  // namespace Platform
