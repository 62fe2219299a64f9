#pragma once
// The thread the cloud's calls run on, one after another in the order they were made, so that the main
// thread never waits for the disk or the network and a read made after a write sees it.
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace Platform {

class CloudWorker {
public:
    CloudWorker();
    // Runs the jobs still waiting (the last writes of a game that quits), then stops.
    ~CloudWorker();
    CloudWorker(const CloudWorker&) = delete;
    CloudWorker& operator=(const CloudWorker&) = delete;

    void Post(std::function<void()> job);
    // Waits until every job posted before the call has run, or the time is up; false then.
    bool Flush(std::chrono::milliseconds within = std::chrono::milliseconds(30000));

private:
    void Run();

    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<std::function<void()>> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace Platform
