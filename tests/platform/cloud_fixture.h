#pragma once
// What the cloud client tests share: the embedded backend in a folder, velorin-server on a loopback port,
// tokens of the development identity, and pumping the main-thread queue until an answer is there.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/main_thread_queue.h"
#include "platform/cloud/cloud_client.h"
#include "platform/cloud/http_link.h"
#include "tests/server/server_process.h"

namespace Testing {

constexpr const char* kWebClientId = "velorin-web-client";

// Drains the queue until done() holds or the seconds (real time) are up; false then.
bool PumpUntil(Engine::MainThreadQueue& queue, const std::function<bool()>& done, double seconds = 10);

// Calls start(callback) and pumps until the callback has had its answer.
template <class A>
std::optional<A> Await(Engine::MainThreadQueue& queue, const std::function<void(std::function<void(const A&)>)>& start,
                       double seconds = 10) {
    auto answer = std::make_shared<std::optional<A>>();
    start([answer](const A& a) { *answer = a; });
    PumpUntil(queue, [&] { return answer->has_value(); }, seconds);
    return *answer;
}

// A development identity made once per test program (making an RSA key takes a while).
const std::filesystem::path& DevIdentityFolder();
// An ID token of the development identity for the name, for kWebClientId.
std::string DevIdToken(const std::string& name);

// The embedded backend of a folder, as the game opens it (trusting the development identity).
std::unique_ptr<Platform::CloudClient> EmbeddedClient(Engine::MainThreadQueue& queue, const std::filesystem::path& folder,
                                                      const std::string& sessionName = "account");
// A client of a server; the session is kept in folder.
std::unique_ptr<Platform::CloudClient> RemoteClient(Engine::MainThreadQueue& queue, const std::string& url,
                                                    const std::filesystem::path& folder,
                                                    Platform::HttpLinkOptions options = {},
                                                    const std::string& sessionName = "account");

// velorin-server with its database in a folder, trusting the development identity, on a free loopback
// port the first time and on the same port when started again.
class TestServer {
public:
    explicit TestServer(std::filesystem::path folder) : folder_(std::move(folder)) {}
    bool Start(const std::vector<std::string>& extra = {});
    // SIGKILL, and waits for it to die.
    void Kill();
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_); }
    int Port() const { return port_; }
    std::string Output() const { return process_ ? process_->Output() : std::string(); }

private:
    std::filesystem::path folder_;
    int port_ = 0;
    std::unique_ptr<ServerProcess> process_;
};

}  // namespace Testing
