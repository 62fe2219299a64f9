#pragma once
// A world with what the player controller talks to: a data folder of its own, the embedded database and
// accounts, cloud functions and web requests that answer as a test tells them, a clock set by hand, the
// shipped texts and country list, build settings and a balance with five lives of 600 s.
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/random.h"
#include "engine/world.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_database.h"
#include "platform/cloud/functions.h"
#include "platform/device_clock.h"
#include "platform/localization.h"
#include "platform/web_request.h"

class Build;
namespace Velorin {
class Balance;
class Player;
namespace Data {
struct BalanceData;
}
}  // namespace Velorin

namespace Testing {

// Calls answered in order from a script; an empty script answers Faulted "no backend".
class ScriptedFunctions : public Platform::Functions {
public:
    struct Request {
        std::string name;
        std::string dataJson;
    };
    explicit ScriptedFunctions(Engine::MainThreadQueue& queue) : queue_(queue) {}
    void Call(const std::string& name, const std::string& dataJson,
              std::function<void(const Platform::Answer<std::string>&)> done) override;

    std::vector<Request> calls;
    std::deque<Platform::Answer<std::string>> answers;

private:
    Engine::MainThreadQueue& queue_;
};

// Every GET answered with the same answer (Faulted "offline" unless set).
class ScriptedWebRequest : public Platform::WebRequest {
public:
    explicit ScriptedWebRequest(Engine::MainThreadQueue& queue) : queue_(queue) {}
    void Get(const std::string& url, std::function<void(const Platform::Answer<std::string>&)> done) override;

    std::vector<std::string> urls;
    Platform::Answer<std::string> answer = Platform::Answer<std::string>::Fault("offline");

private:
    Engine::MainThreadQueue& queue_;
};

class PlayerWorld {
public:
    // 2026-03-01 12:00 on the device's clock face, in microseconds since 1970.
    static constexpr int64_t kStart = 1772366400LL * 1000000;

    PlayerWorld();
    ~PlayerWorld();
    PlayerWorld(const PlayerWorld&) = delete;
    PlayerWorld& operator=(const PlayerWorld&) = delete;

    // A player made the way the director makes it (inactive, set up, then woken), with this world's
    // services; configure runs before it wakes.
    Velorin::Player* MakePlayer(const std::function<void(Velorin::Player&)>& configure = {});
    // Frames enough for every answer posted so far (and the answers they lead to) to arrive.
    void Settle(int frames = 4);
    // The balance tree in force, to change before the player reads it.
    Velorin::Data::BalanceData& Tree();
    std::filesystem::path ProfileFile() const { return dir / "Player_Main"; }
    // The profile file as JSON (deciphered), or "" when there is none.
    std::string ProfileJson() const;
    // Writes a profile file holding this JSON, enciphered as the game writes it.
    void WriteProfile(const std::string& json) const;
    // Signs an account in and lets the state reach everybody.
    void SignIn(const std::string& uid);

    std::filesystem::path dir;
    Engine::World world;
    Platform::EmbeddedDatabase database{world.mainThread()};
    std::string nextUid = "uid-1";
    Platform::EmbeddedAuth auth{world.mainThread(), [this] { return nextUid; }};
    ScriptedFunctions functions{world.mainThread()};
    ScriptedWebRequest web{world.mainThread()};
    Platform::CloudApp cloud;
    Platform::Localization localization{world.resources()};
    Platform::ManualDeviceClock clock{kStart};
    Engine::Random random{11};
    ::Build* build = nullptr;
    Velorin::Balance* balance = nullptr;
};

// A player made the way the director makes it (inactive, set up, then woken) with these services;
// configure runs before it wakes.
Velorin::Player* MakePlayerWith(Engine::World& world, Platform::DeviceClock& clock, Platform::WebRequest& web,
                                Engine::Random& random, Velorin::Balance* balance,
                                const std::function<void(Velorin::Player&)>& configure);

// The texts of a record's offer string as numbers.
std::vector<int> Ids(const std::optional<std::u16string>& units);

}  // namespace Testing
