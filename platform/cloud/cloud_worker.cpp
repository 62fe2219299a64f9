/*
 * Runs posted jobs one at a time on a single thread. Run releases mutex_ while a job works, so a
 * job may itself call Post. busy_ stands for the job that has already left the queue; without it
 * Flush could return while that job still runs.
 */
#include "platform/cloud/cloud_worker.h"

namespace Platform {

// thread_ is declared last, so the mutex, the queue and the flags exist before Run uses them.
CloudWorker::CloudWorker() : thread_([this] { Run(); }) {}

CloudWorker::~CloudWorker() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    thread_.join();
}

void CloudWorker::Post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

// Jobs posted during the wait prolong it. Called from inside a job it can only time out, since
// busy_ is true for that job.
bool CloudWorker::Flush(std::chrono::milliseconds within) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, within, [this] { return jobs_.empty() && !busy_; });
}

void CloudWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (jobs_.empty()) return;  // stopping, and nothing left to do
        std::function<void()> job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        lock.unlock();
        job();
        job = nullptr;  // what it held goes before the next job, not after
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

}  // namespace Platform
