// velorin-server: the backend core over HTTP. Reads the command line, opens the backend, serves until
// SIGTERM or SIGINT, then lets the requests in flight finish and closes the database.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "app/server_options.h"
#include "engine/log.h"
#include "server/backend.h"
#include "server/dev_identity.h"
#include "server/http_server.h"
#include "server/id_token_verifier.h"
#include "server/secret_file.h"

namespace {

using Engine::Log;

// Returns the exit code for a failed start, so that main can log and leave in one statement. A bad
// command line exits with 2 instead.
int Fail(const std::string& line) {
    Log::Error("[Server] " + line);
    return 1;
}

// Awards the cups of ended days and weeks as they end, until told to stop.
class JobRunner {
public:
    explicit JobRunner(Server::Backend& backend) : backend_(backend), thread_([this] { Run(); }) {}
    ~JobRunner() {
        {
            // Setting the flag under the mutex keeps the wake-up from being lost between the
            // thread's check of stop_ and its sleep.
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        // Waits for a job that is still running, so the backend is no longer in use by this thread
        // once the destructor returns.
        thread_.join();
    }

private:
    void Run() {
        Server::SystemClock clock;
        std::unique_lock lock(mutex_);
        while (!stop_) {
            // The jobs run without the lock, so the destructor can set stop_ while one is in
            // progress.
            lock.unlock();
            Report(backend_.RunDueJobs());
            // Sleeps until just past the next due time. A job due in 250 ms gives 251, an overdue
            // one gives 1 instead of a negative wait, and one due tomorrow gives 60000, so a
            // changed clock is noticed within a minute.
            int64_t wait = std::clamp<int64_t>(backend_.NextJobMs() - clock.NowMs() + 1, 1, 60000);
            lock.lock();
            // The condition is tested before sleeping, so a stop that came during the jobs ends
            // the wait at once.
            wake_.wait_for(lock, std::chrono::milliseconds(wait), [&] { return stop_; });
        }
    }
    static void Report(const Server::Reply& reply) {
        if (!reply.ok()) return Log::Error("[Server] The cups could not be awarded: " + reply.message);
        // With exceptions turned off, text that is not JSON gives a discarded value, which is no
        // object, and nothing is logged.
        auto done = nlohmann::json::parse(reply.json, nullptr, false);
        if (done.is_object() && (done.value("days", 0) > 0 || done.value("weeks", 0) > 0))
            Log::Info("[Server] Cups awarded for " + std::to_string(done.value("days", 0)) + " days and " +
                      std::to_string(done.value("weeks", 0)) + " weeks");
    }

    Server::Backend& backend_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    // Declared last because the constructor starts the thread at once, and Run uses the mutex, the
    // condition variable and the flag, which must exist by then.
    std::thread thread_;
};

// Adds one key set for each configured source of ID tokens, each tied to the issuers it may vouch
// for. With neither option set it adds none and still succeeds.
bool AddKeySets(const App::ServerOptions& o, Server::BackendOptions& b, std::string& error) {
    if (!o.googleJwks.empty()) {
        Server::BackendOptions::KeySet set{{}, Server::IdTokenVerifier::GoogleIssuers()};
        if (!Server::ReadSmallFile(o.googleJwks, 1 << 20, set.jwks, error)) {
            error = "cannot read " + o.googleJwks + ": " + error;
            return false;
        }
        b.idKeySets.push_back(std::move(set));
    }
    if (!o.devIdentity.empty()) {
        Server::DevIdentity dev;
        if (!dev.Open(o.devIdentity, error)) {
            error = "the development identity in " + o.devIdentity + ": " + error;
            return false;
        }
        b.idKeySets.push_back({dev.KeySet(), {Server::DevIdentity::kIssuer}});
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    Log::AddConsoleSink();
    std::string error;
    auto options = App::ParseServerOptions(argc, argv, error);
    if (!options) {
        std::fprintf(stderr, "velorin-server: %s\n\n%s", error.c_str(), App::ServerUsage());
        return 2;
    }
    if (options->help) {
        std::fputs(App::ServerUsage(), stdout);
        return 0;
    }
    Server::SystemClock clock;
    // This mode only prints a token and exits, before the database is opened or a port is bound,
    // so it can run beside a serving process.
    if (!options->signInToken.empty()) {
        Server::DevIdentity dev;
        if (!dev.Open(options->devIdentity, error)) return Fail("The development identity: " + error);
        std::printf("%s\n", dev.SignIdToken(options->signInToken, options->webClientId, clock.NowMs()).c_str());
        return 0;
    }

    // Signals are taken by one thread only, so no request thread is interrupted by them.
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // Must come before the first thread is started: new threads inherit the mask, and one without
    // it could take the signal and end the process.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Writing to a connection that the client has closed then returns an error instead of killing
    // the server.
    signal(SIGPIPE, SIG_IGN);

    Server::BackendOptions backendOptions;
    backendOptions.databasePath = options->db;
    backendOptions.secretPath = options->secret;
    backendOptions.fullSync = options->fullSync;
    backendOptions.clock = &clock;
    backendOptions.portionSize = options->portionSize;
    backendOptions.webClientId = options->webClientId;
    backendOptions.tokenLifetimeSeconds = options->tokenLifetimeSeconds;
    if (!AddKeySets(*options, backendOptions, error)) return Fail(error);
    if (!options->maintainerKey.empty()) {
        if (!Server::LoadOrCreateSecret(options->maintainerKey, 32, backendOptions.maintainerKey, error))
            return Fail("The maintainer key " + options->maintainerKey + ": " + error);
        Log::Info("[Server] Maintenance calls present the key kept in " + options->maintainerKey);
    }
    auto backend = Server::Backend::Open(backendOptions, error);
    if (!backend) return Fail("Cannot open the database " + options->db + ": " + error);

    Server::HttpServerOptions httpOptions;
    httpOptions.host = options->host;
    httpOptions.port = options->port;
    httpOptions.threads = options->threads;
    httpOptions.keepAliveSeconds = options->keepAliveSeconds;
    Server::HttpServer server(*backend, httpOptions);
    if (!server.Bind(error)) return Fail("Cannot start: " + error);

    std::atomic<bool> signalled{false};
    std::thread watcher([&] {
        int sig = 0;
        sigwait(&stopSignals, &sig);
        signalled = true;
        Log::Info(std::string("[Server] Stopping (") + (sig == SIGINT ? "SIGINT" : "SIGTERM") + ")");
        // Stop makes Serve return in the main thread, which does the rest of the shutdown.
        server.Stop();
    });
    {
        // The inner scope ends the job thread as soon as Serve returns, before the backend is
        // closed below.
        JobRunner jobs(*backend);
        // Asks the server for its port, since the option may be 0 while the system picked a real
        // one.
        Log::Info("[Server] Listening on " + options->host + ":" + std::to_string(server.Port()));
        server.Serve();
    }
    // Serve can also return without a signal. The watcher would then sit in sigwait and the join
    // would never end; as the signal is blocked, it goes to sigwait and does not kill the process.
    if (!signalled) kill(getpid(), SIGTERM);  // releases the watcher
    watcher.join();
    backend.reset();
    Log::Info("[Server] Stopped");
    return 0;
}
