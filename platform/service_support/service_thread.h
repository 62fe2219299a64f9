#pragma once
// A thread of a service's own that runs posted work in order: where an SDK does its work and calls its
// listeners. It never touches a world.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace Platform {

class ServiceThread {
public:
    explicit ServiceThread(std::string name);
    // Runs what was posted, then ends the thread.
    ~ServiceThread();
    ServiceThread(const ServiceThread&) = delete;
    ServiceThread& operator=(const ServiceThread&) = delete;

    void Post(std::function<void()> work);
    // Waits until everything posted before the call has run. Not from the thread itself.
    void Flush();
    bool IsCurrent() const { return std::this_thread::get_id() == thread_.get_id(); }

private:
    void Run();

    std::string name_;
    std::mutex mutex_;
    std::condition_variable wake_, done_;
    std::deque<std::function<void()>> queue_;
    uint64_t posted_ = 0, finished_ = 0;
    bool stopping_ = false;
    std::thread thread_;  // last: starts once the rest is set up
};

}  // namespace Platform
