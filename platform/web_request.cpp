/*
 * Answers web requests from a stored region or over HTTP, and hands results to the caller through
 * the main-thread queue. For HTTP, Get starts one worker thread per non-empty URL; Fetch runs
 * there and returns an answer, or nothing when no connection was made, and the posted task then
 * turns to the fallback. The mutex guards the worker list and the finished flags, which Get, the
 * workers and the destructor share. Finished threads are joined at the next request with a URL,
 * the rest at destruction.
 */
#include "platform/web_request.h"

#include <httplib.h>

#include <optional>

#include "platform/http_url.h"

namespace Platform {

LocaleWebRequest::LocaleWebRequest(Engine::MainThreadQueue& mainThread, std::string region)
    : mainThread_(mainThread), region_(std::move(region)) {}

void LocaleWebRequest::Get(const std::string& url, std::function<void(const Answer<std::string>&)> done) {
    // The region is two letters (device_region.h), so it needs no escaping in JSON.
    Answer<std::string> answer = region_.empty() ? Answer<std::string>::Fault("the device has no region")
                                                 : Answer<std::string>::Ok(R"({"country":")" + region_ + "\"}");
    // The answer is known already but still goes through the queue, so done runs when the queue is
    // drained, just as for a real request.
    mainThread_.Post([done = std::move(done), answer = std::move(answer)] {
        if (done) done(answer);
    });
}

namespace {

// What a finished request gives: the answer, or none when the service could not be reached at all.
std::optional<Answer<std::string>> Fetch(const std::string& url) {
    HttpUrl target;
    std::string why;
    if (!ParseHttpUrl(url, target, why)) return Answer<std::string>::Fault(why);
    httplib::Client client(target.origin);
    if (!client.is_valid()) return Answer<std::string>::Fault("not a usable URL: " + url);
    client.set_connection_timeout(HttpWebRequest::kConnectSeconds, 0);
    client.set_read_timeout(HttpWebRequest::kReadSeconds, 0);
    client.set_write_timeout(HttpWebRequest::kReadSeconds, 0);
    client.set_follow_location(true);
    std::string body;
    bool tooLong = false;
    httplib::Result result = client.Get(target.path, [&](const char* data, size_t length) {
        // Checked before appending, so the body never grows past 65536 bytes: with 65000 held, a
        // chunk of 536 still fits and one of 537 stops the transfer.
        if (body.size() + length > HttpWebRequest::kMaxBodyBytes) {
            tooLong = true;
            return false;
        }
        body.append(data, length);
        return true;
    });
    // Stopping the transfer also makes result an error, so this test must come first or the caller
    // would get only the general failure text.
    if (tooLong) return Answer<std::string>::Fault("the answer is longer than " +
                                                   std::to_string(HttpWebRequest::kMaxBodyBytes) + " bytes");
    if (!result) {
        httplib::Error error = result.error();
        // Only a failure to connect gives no answer and so reaches the fallback; a read time-out,
        // for instance, is reported as a Fault.
        if (error == httplib::Error::Connection || error == httplib::Error::ConnectionTimeout) return std::nullopt;
        return Answer<std::string>::Fault("the request failed: " + httplib::to_string(error));
    }
    if (result->status < 200 || result->status >= 300)
        return Answer<std::string>::Fault("the service answered with status " + std::to_string(result->status));
    return Answer<std::string>::Ok(std::move(body));
}

}  // namespace

HttpWebRequest::HttpWebRequest(Engine::MainThreadQueue& mainThread, std::shared_ptr<WebRequest> fallback)
    : mainThread_(mainThread), fallback_(std::move(fallback)) {}

HttpWebRequest::~HttpWebRequest() {
    std::vector<Worker> workers;
    {
        // The list is emptied under the lock but joined after its release: a worker takes mutex_
        // as its last step, so joining while holding it would deadlock.
        std::lock_guard<std::mutex> lock(mutex_);
        workers.swap(workers_);
    }
    for (Worker& w : workers) w.thread.join();
}

void HttpWebRequest::JoinFinished() {
    std::vector<Worker> finished;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        for (auto it = workers_.begin(); it != workers_.end();) {
            if (*it->finished) {
                finished.push_back(std::move(*it));
                it = workers_.erase(it);
            } else {
                ++it;
            }
        }
    }
    for (Worker& w : finished) w.thread.join();
}

void HttpWebRequest::Get(const std::string& url, std::function<void(const Answer<std::string>&)> done) {
    if (url.empty()) {
        if (fallback_) return fallback_->Get(url, std::move(done));
        mainThread_.Post([done = std::move(done)] {
            if (done) done(Answer<std::string>::Fault("no URL"));
        });
        return;
    }
    // Without this, finished threads would pile up until destruction. It locks mutex_ itself, so
    // it has to run before the lock below.
    JoinFinished();
    auto finished = std::make_shared<bool>(false);
    std::lock_guard<std::mutex> lock(mutex_);
    // The worker owns copies of everything it touches but the queue, which outlives this object.
    workers_.push_back({std::thread([this, url, done = std::move(done), finished, fallback = fallback_]() mutable {
                            std::optional<Answer<std::string>> answer = Fetch(url);
                            // The task captures copies and not this, so it can still run after the
                            // object is gone; its shared_ptr keeps the fallback alive until then.
                            mainThread_.Post([url, done = std::move(done), answer = std::move(answer), fallback] {
                                if (answer) {
                                    if (done) done(*answer);
                                } else if (fallback) {
                                    fallback->Get(url, done);
                                } else if (done) {
                                    done(Answer<std::string>::Fault("the service cannot be reached"));
                                }
                            });
                            std::lock_guard<std::mutex> finishing(mutex_);
                            *finished = true;
                        }),
                        finished});
}

}  // namespace Platform
