/*
 * Builds cloud clients over an embedded backend or an HTTP link, signs ID tokens for them, and
 * runs the server process the HTTP clients talk to. Tokens, embedded backends and servers all use
 * the one folder from DevIdentityFolder, so their keys agree. Most setup failures come back as
 * null, an empty string or false, which the caller has to check.
 */
#include "tests/platform/cloud_fixture.h"

#include <signal.h>

#include <chrono>
#include <thread>

#include "platform/cloud/backend_link.h"
#include "server/clock.h"
#include "server/dev_identity.h"
#include "tests/support/test_support.h"

namespace Testing {

bool PumpUntil(Engine::MainThreadQueue& queue, const std::function<bool()>& done, double seconds) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        queue.Drain();
        if (done()) return true;
        // The deadline is looked at only after a drain and a check, so with seconds at 0 an answer
        // already in the queue still counts.
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

const std::filesystem::path& DevIdentityFolder() {
    // The static is initialised once, on first use, so later calls reuse the same keys. There is
    // no usable path to return on failure, hence the abort.
    static const std::filesystem::path folder = [] {
        std::filesystem::path made = TempDir("dev_identity_shared");
        Server::DevIdentity identity;
        std::string error;
        if (!identity.Open(made.string(), error)) std::abort();
        return made;
    }();
    return folder;
}

std::string DevIdToken(const std::string& name) {
    Server::DevIdentity identity;
    std::string error;
    if (!identity.Open(DevIdentityFolder().string(), error)) return {};
    return identity.SignIdToken(name, kWebClientId, Server::SystemClock().NowMs());
}

std::unique_ptr<Platform::CloudClient> EmbeddedClient(Engine::MainThreadQueue& queue, const std::filesystem::path& folder,
                                                      const std::string& sessionName) {
    Server::DevIdentity identity;
    std::string error;
    if (!identity.Open(DevIdentityFolder().string(), error)) return nullptr;
    // The client id and key set have to match what DevIdToken signs with, or the backend could not
    // accept those tokens.
    Platform::EmbeddedBackendOptions options{folder, kWebClientId, identity.KeySet(), ""};
    std::unique_ptr<Platform::BackendLink> link = Platform::BackendLink::OpenEmbedded(options, error);
    if (!link) return nullptr;
    // The session path ends in sessionName, so two clients sharing a folder need different names
    // to keep separate sessions.
    return std::make_unique<Platform::CloudClient>(std::move(link), queue,
                                                   Platform::CloudClient::Options{folder / sessionName, ""});
}

std::unique_ptr<Platform::CloudClient> RemoteClient(Engine::MainThreadQueue& queue, const std::string& url,
                                                    const std::filesystem::path& folder, Platform::HttpLinkOptions options,
                                                    const std::string& sessionName) {
    Platform::HttpUrl parsed;
    std::string why;
    if (!Platform::ParseHttpUrl(url, parsed, why)) return nullptr;
    return std::make_unique<Platform::CloudClient>(std::make_unique<Platform::HttpLink>(parsed, options), queue,
                                                   Platform::CloudClient::Options{folder / sessionName, ""});
}

bool TestServer::Start(const std::vector<std::string>& extra) {
    std::vector<std::string> args = {"--db", (folder_ / "server.db").string(), "--listen",
                                     "127.0.0.1:" + std::to_string(port_), "--dev-identity",
                                     DevIdentityFolder().string(), "--keep-alive", "1"};
    args.insert(args.end(), extra.begin(), extra.end());
    process_ = std::make_unique<ServerProcess>();
    if (!process_->Start(VELORIN_SERVER, args)) return false;
    // Kept across Kill, so the next Start asks for the same port and a client built from Url() can
    // reconnect.
    port_ = process_->Port();
    return true;
}

void TestServer::Kill() {
    if (!process_) return;
    process_->Signal(SIGKILL);
    // Waiting here keeps a following Start from meeting the old process on the same port and
    // database. process_ stays set, so Output() can still be read.
    process_->Wait(5);
}

}  // namespace Testing
