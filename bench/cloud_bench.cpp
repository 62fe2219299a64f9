// "pushPlayer" as the game calls it: through the cloud client on its worker thread, the answer brought
// back through the main-thread queue; on the backend embedded in a data folder, and over loopback HTTP
// to the server's glue. The baseline is the backend core called directly on the same kind of file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "baseline.h"
#include "engine/main_thread_queue.h"
#include "platform/cloud/backend_link.h"
#include "platform/cloud/cloud_client.h"
#include "platform/cloud/functions.h"
#include "platform/cloud/http_link.h"
#include "platform/cloud/auth.h"
#include "server/backend.h"
#include "server/http_server.h"

namespace {

using nlohmann::json;

// The process id keeps simultaneous runs apart, and the wipe matters because the library may call
// a benchmark function several times while it settles the iteration count: each call starts on an
// empty database, so scores that restart at 1 meet no record left by the call before.
std::filesystem::path Folder(const std::string& name) {
    auto folder = std::filesystem::temp_directory_path() / ("velorin_cloud_bench_" + std::to_string(getpid())) / name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// Aborts on failure, so callers use the result without a null check.
std::shared_ptr<Server::Backend> OpenBackend(const std::filesystem::path& folder) {
    Server::BackendOptions options;
    options.databasePath = (folder / Platform::BackendLink::kDatabaseFile).string();
    std::string error;
    std::shared_ptr<Server::Backend> backend = Server::Backend::Open(options, error);
    if (!backend) std::abort();
    return backend;
}

std::string PushData(const std::string& uid, int64_t score) {
    return json{{"player", {{"pid", uid}, {"s", score}, {"t", 30.5}, {"sid", 21}}}, {"country", "global"},
                {"cloudFairIndex", 1}, {"playerCountry", "NO"}, {"playerNickname", "Nova"}}.dump();
}

// T appears only inside the std::function parameter, where a lambda gives nothing to deduce it
// from, so callers must name it.
template <class T>
T Await(Engine::MainThreadQueue& queue, const std::function<void(std::function<void(const T&)>)>& start) {
    std::optional<T> answer;
    start([&](const T& a) { answer = a; });
    // The callback writes to this stack frame, so the wait ends only once it has run. Draining
    // here is what lets it run, since this thread owns the queue; the yield gives the processor to
    // the worker when nothing was drained.
    while (!answer) {
        if (!queue.Drain()) std::this_thread::yield();
    }
    return *answer;
}

// Every push is a new best, so every push writes.
void Pushes(benchmark::State& state, Platform::CloudClient& client, Engine::MainThreadQueue& queue) {
    // Signing in comes before the timer starts, so its cost stays out of the figure.
    auto user = Await<Platform::Answer<Platform::User>>(queue, [&](auto done) { client.auth().SignInAnonymously(done); });
    if (!user.Succeeded()) return state.SkipWithError(user.error.c_str());
    int64_t n = 0;
    Bench::LoopTimer timer;
    for (auto _ : state) {
        auto answer = Await<Platform::Answer<std::string>>(queue, [&](auto done) {
            // Scores go 1, 2, 3 and so on. Composing the JSON is timed here and in the direct loop
            // alike, so it weighs on both sides of the ratio.
            client.functions().Call("pushPlayer", PushData(user.value.uid, ++n), done);
        });
        if (!answer.Succeeded()) return state.SkipWithError(answer.error.c_str());
    }
    // If a direct push took 100 us and this one 250 us, x_direct would read 2.5.
    Bench::ReportAgainst(state, "direct", timer.PerIteration(state));
    state.SetItemsProcessed(state.iterations());
}

void BM_PushDirect(benchmark::State& state) {
    auto backend = OpenBackend(Folder("direct"));
    Server::Reply session = backend->Accounts(Server::Identity::Nobody(), Server::AuthOp::Anonymous, "");
    std::string uid = json::parse(session.json)["user"]["uid"];
    int64_t n = 0;
    Bench::LoopTimer timer;
    for (auto _ : state) {
        Server::Reply reply = backend->Call(Server::Identity::Player(uid), "pushPlayer", PushData(uid, ++n));
        if (!reply.ok()) return state.SkipWithError(reply.message.c_str());
    }
    Bench::RecordBaseline("direct", timer.PerIteration(state));
    state.SetItemsProcessed(state.iterations());
}
// Registered first, so that the baseline is recorded before the two cloud benchmarks look it up.
// Wall time is used because their work happens largely on other threads, which this thread's CPU
// time would miss.
BENCHMARK(BM_PushDirect)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PushEmbeddedCloud(benchmark::State& state) {
    Engine::MainThreadQueue queue;
    auto folder = Folder("embedded");
    // Declared after the queue it refers to, so it is destroyed before it.
    Platform::CloudClient client(std::make_unique<Platform::BackendLink>(OpenBackend(folder)), queue,
                                 {folder / "account", ""});
    Pushes(state, client, queue);
}
BENCHMARK(BM_PushEmbeddedCloud)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PushRemoteCloud(benchmark::State& state) {
    auto folder = Folder("remote");
    auto backend = OpenBackend(folder);
    Server::HttpServer server(*backend, Server::HttpServerOptions{});
    std::string error;
    if (!server.Bind(error)) return state.SkipWithError(error.c_str());
    std::thread serving([&] { server.Serve(); });
    {
        // This scope ends the client, then its queue, while the server is still serving.
        Engine::MainThreadQueue queue;
        Platform::HttpUrl url;
        Platform::ParseHttpUrl("http://127.0.0.1:" + std::to_string(server.Port()), url, error);
        Platform::CloudClient client(std::make_unique<Platform::HttpLink>(url), queue, {folder / "account", ""});
        Pushes(state, client, queue);
    }
    // Stop lets Serve return so that the join can finish; destroying a thread still joinable would
    // terminate the program.
    server.Stop();
    serving.join();
}
BENCHMARK(BM_PushRemoteCloud)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
