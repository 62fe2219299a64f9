#pragma once
// A game's world on the real backend core: the embedded backend in a data folder of its own, or a
// velorin-server, with the build settings, a balance, the texts and a clock set by hand, and the player
// controller made as the director makes it. Two of them side by side are two devices.
#include <filesystem>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/random.h"
#include "engine/world.h"
#include "platform/analytics.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/cloud_client.h"
#include "platform/device_clock.h"
#include "platform/google_sign_in.h"
#include "platform/localization.h"
#include "player_fixture.h"

namespace Velorin {
class Balance;
class Player;
}  // namespace Velorin

namespace Testing {

class OnlineWorld {
public:
    // name: the data folder's; serverUrl: empty for the embedded backend in that folder. Without a
    // usable backend (unusable = true) every call fails as a backend that cannot be opened.
    explicit OnlineWorld(const std::string& name, const std::string& serverUrl = "", bool unusable = false);
    // Another device on the same embedded backend as that world's.
    OnlineWorld(const std::string& name, const OnlineWorld& sameBackendAs);
    ~OnlineWorld();
    OnlineWorld(const OnlineWorld&) = delete;
    OnlineWorld& operator=(const OnlineWorld&) = delete;

    Velorin::Player* MakePlayer(const std::function<void(Velorin::Player&)>& configure = {});
    // Frames until every call made so far, and every call its answers made, has been answered.
    void Settle(double seconds = 10);
    // The cloud as a new start of the game finds it (the old one's calls finish first).
    void RestartCloud();

    // A function's result as the player's account calls it (Faulted: null).
    nlohmann::json Call(const std::string& function, const nlohmann::json& data);
    // The value at a database path as this player reads it.
    nlohmann::json Read(const std::string& path);
    // The board's leaders: getRating's list without its links, for the balance's season.
    nlohmann::json Leaders(const std::string& board);
    std::filesystem::path ProfileFile() const { return dir / "Player_Main"; }

    std::filesystem::path dir;
    std::string serverUrl;
    bool unusable;
    Engine::World world;
    ScriptedWebRequest web{world.mainThread()};
    Platform::CloudApp cloud;
    std::unique_ptr<Platform::CloudClient> client;
    Platform::DevGoogleSignIn googleSignIn;
    Platform::Localization localization{world.resources()};
    Platform::ManualDeviceClock clock;
    Platform::FileAnalytics analytics;
    Engine::Random random{7};
    ::Build* build = nullptr;
    Velorin::Balance* balance = nullptr;

private:
    void Init();
    void OpenCloud();
    const OnlineWorld* sameBackendAs_ = nullptr;
};

}  // namespace Testing
