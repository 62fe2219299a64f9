/*
 * Checks the command line, reads the key, then opens a link to the server or to the embedded
 * backend and builds a world holding just a Balance and a Service object round it. The call is
 * started by Service::Run, and its outcome arrives through the Answered event while this code
 * drains the main thread's queue by hand, since no frame loop runs. Objects are destroyed before
 * the cloud they use is withdrawn.
 */
#include "app/tool/service_command.h"

#include <charconv>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "engine/file_read.h"
#include "engine/paths.h"
#include "engine/world.h"
#include "game/data/balance_data.h"
#include "game/online/service.h"
#include "game/progress/balance.h"
#include "platform/cloud/backend_link.h"
#include "platform/cloud/cloud_client.h"
#include "platform/cloud/http_link.h"
#include "platform/http_url.h"

namespace Tool {
namespace {

int Fail(const std::string& message, int code) {
    std::fprintf(stderr, "velorin-tool: %s\n", message.c_str());
    return code;
}

// The key file's text without the line end; empty with the reason when it is no key.
std::string ReadKey(const std::string& file, std::string& why) {
    Engine::FileRead read = Engine::ReadFile(file, 4096);
    if (!read.ok()) {
        why = "cannot read the maintainer key \"" + file + "\": " + read.reason;
        return {};
    }
    std::string key = read.text;
    while (!key.empty() && (key.back() == '\n' || key.back() == '\r' || key.back() == ' ')) key.pop_back();
    // The length is measured after the trimming: 32 characters and a line end pass, 31 and a line
    // end do not. The reason is set exactly when the result is empty.
    if (key.size() < 32) why = "the maintainer key \"" + file + "\" is shorter than 32 characters";
    return key.size() < 32 ? std::string() : key;
}

}  // namespace

int RunService(const std::vector<std::string>& args, int32_t season) {
    std::vector<std::string> words;
    std::string keyFile, server;
    std::optional<int32_t> givenSeason;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool option = arg == "--maintainer-key" || arg == "--server" || arg == "--season";
        if (!option) {
            words.push_back(arg);
            continue;
        }
        // Empty values are refused here, so an empty keyFile or server further down can only mean
        // that the option was not given.
        if (i + 1 >= args.size() || args[i + 1].empty()) return Fail(arg + " needs a value", 2);
        const std::string& value = args[++i];
        if (arg == "--maintainer-key") keyFile = value;
        else if (arg == "--server") server = value;
        else {
            int32_t n = 0;
            auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), n);
            // The whole text has to be used up: "12a" stops at the "a", "5000000000" is out of
            // range and "-1" parses but is negative, so all three are refused.
            if (ec != std::errc() || end != value.data() + value.size() || n < 0)
                return Fail("--season takes a whole number from 0, not \"" + value + "\"", 2);
            givenSeason = n;
        }
    }
    if (words.empty() || words.size() > 2) return Fail(std::string("service needs a function's name\n") + kServiceUsage, 2);
    if (keyFile.empty()) return Fail("service calls are the maintainer's: give --maintainer-key FILE", 2);
    std::string why;
    std::string key = ReadKey(keyFile, why);
    if (key.empty()) return Fail(why, 1);

    std::unique_ptr<Platform::CloudLink> link;
    if (!server.empty()) {
        Platform::HttpUrl url;
        if (!Platform::ParseHttpUrl(server, url, why)) return Fail("--server: " + why, 2);
        link = std::make_unique<Platform::HttpLink>(url);
    } else {
        // The embedded backend is opened with the same key that the client below presents.
        Platform::EmbeddedBackendOptions embedded{Engine::PersistentDataPath(), "", "", key};
        link = Platform::BackendLink::OpenEmbedded(embedded, why);
        if (!link) return Fail("the backend of \"" + Engine::PersistentDataPath().string() + "\" cannot be opened: " + why, 1);
    }

    // Declared before the client, which uses its main thread, so that the world is destroyed after
    // the client.
    Engine::World world;
    Platform::CloudClient client(std::move(link), world.mainThread(), {"", key});
    Platform::CloudApp cloud;
    client.Install(cloud);
    world.SetService(&cloud);
    // Only its tree is wanted: left asleep, it reads no build settings and follows no online balance.
    auto* balance = world.CreateObject("Balance", nullptr, false)->AddComponent<Velorin::Balance>();
    auto tree = std::make_shared<Velorin::Data::BalanceData>();
    // A given season of 0 still replaces the shipped one, because the optional tells "0" from "not
    // given".
    tree->cloudFairIndex = givenSeason.value_or(season);
    balance->balanceData = tree;
    auto* service = world.CreateObject("Service")->AddComponent<Velorin::Service>();
    service->balance = balance;
    std::optional<bool> succeeded;
    // Subscribed before Run, so an answer that comes during the call is not missed. The flag has
    // three states: unanswered, failed and succeeded.
    service->Answered.Subscribe([&](const std::string&, bool ok) { succeeded = ok; });
    int code = 0;
    if (!service->Run(words[0], words.size() > 1 ? words[1] : "")) {
        code = Fail("no maintenance call \"" + words[0] + "\"" + (words.size() > 1 ? " taking \"" + words[1] + "\"" : "") +
                        "\n" + kServiceUsage,
                    2);
    } else {
        // Every call is answered within the client's time-outs; this only guards against waiting forever.
        auto until = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!succeeded && std::chrono::steady_clock::now() < until) {
            world.mainThread().Drain();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // No answer within the 60 seconds counts as a failure.
        code = succeeded.value_or(false) ? 0 : 1;
    }
    // The objects go while the cloud and the local flag captured by the subscription still exist.
    world.DestroyAll();
    world.ClearService(&cloud);
    return code;
}

}  // namespace Tool
