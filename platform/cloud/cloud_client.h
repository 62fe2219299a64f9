#pragma once
// The cloud of one game: a link to a backend (in this process or over HTTP), the session, the worker
// thread, and the database, accounts and functions over them. Made by the application; lives as long as
// the game's world runs.
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/main_thread_queue.h"
#include "platform/cloud/answer.h"
#include "platform/cloud/cloud_app.h"

namespace Platform {

class CloudLink;
class CloudSession;
class CloudWorker;
class CloudDatabase;
class CloudAuth;
class CloudFunctions;
struct CloudContext;

class CloudClient : public CloudHealth {
public:
    // How long the end of a game waits for calls still under way before it breaks them off.
    static constexpr std::chrono::milliseconds kFinishWithin{2000};

    struct Options {
        std::filesystem::path sessionFile;  // where the signed-in session is kept; empty: nowhere
        std::string fixedToken;             // presented instead of a session (the maintainer key)
    };
    CloudClient(std::unique_ptr<CloudLink> link, Engine::MainThreadQueue& mainThread, Options options);
    ~CloudClient() override;
    CloudClient(const CloudClient&) = delete;
    CloudClient& operator=(const CloudClient&) = delete;

    Database& database();
    Auth& auth();
    Functions& functions();
    CloudLink& link() { return *link_; }
    // Puts the three on the cloud record.
    void Install(CloudApp& cloud);

    // Whether the backend answers; on the main thread.
    void Ping(std::function<void(const Answer<Unit>&)> done) override;
    // Waits until the calls made so far have run (tests, tools); false when they did not within the time.
    bool Flush(std::chrono::milliseconds within = std::chrono::milliseconds(30000));

private:
    std::unique_ptr<CloudLink> link_;
    std::unique_ptr<CloudSession> session_;
    std::unique_ptr<CloudWorker> worker_;
    std::unique_ptr<CloudContext> context_;
    // The accounts go last: the database's streams may still renew the session until they are stopped.
    std::unique_ptr<CloudAuth> auth_;
    std::unique_ptr<CloudDatabase> database_;
    std::unique_ptr<CloudFunctions> functions_;
};

}  // namespace Platform
