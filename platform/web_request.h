#pragma once
// Plain web requests (the country look-up). Answers reach the caller on the main thread, through the
// queue the engine drains each frame.
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/main_thread_queue.h"
#include "platform/cloud/answer.h"

namespace Platform {

class WebRequest {
public:
    virtual ~WebRequest() = default;
    // GETs url: the body of a 2xx answer, or Faulted with the reason.
    virtual void Get(const std::string& url, std::function<void(const Answer<std::string>&)> done) = 0;
};

// The embedded look-up: answers every request from the device's locale with {"country":"<region>"}, or
// Faulted when the device has no region. The game uses it when no look-up service is configured.
class LocaleWebRequest : public WebRequest {
public:
    LocaleWebRequest(Engine::MainThreadQueue& mainThread, std::string region);
    void Get(const std::string& url, std::function<void(const Answer<std::string>&)> done) override;

private:
    Engine::MainThreadQueue& mainThread_;
    std::string region_;
};

// Real HTTP(S) GETs, each on a worker thread of its own with bounded time-outs. An empty URL, or one that
// cannot be reached, is answered by the fallback when there is one. The destructor waits for requests
// still under way.
class HttpWebRequest : public WebRequest {
public:
    static constexpr int kConnectSeconds = 3;
    static constexpr int kReadSeconds = 5;
    // Far more than any look-up answer; a longer body is a failure.
    static constexpr size_t kMaxBodyBytes = 64 << 10;

    HttpWebRequest(Engine::MainThreadQueue& mainThread, std::shared_ptr<WebRequest> fallback = nullptr);
    ~HttpWebRequest() override;
    void Get(const std::string& url, std::function<void(const Answer<std::string>&)> done) override;

private:
    struct Worker {
        std::thread thread;
        std::shared_ptr<bool> finished;  // guarded by mutex_
    };
    void JoinFinished();

    Engine::MainThreadQueue& mainThread_;
    std::shared_ptr<WebRequest> fallback_;
    std::mutex mutex_;
    std::vector<Worker> workers_;
};

}  // namespace Platform
