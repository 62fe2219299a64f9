#pragma once
// The hosted services this run talks to (the embedded ones by default), registered on its world.
#include <filesystem>
#include <memory>
#include <string>

#include "platform/cloud/cloud_app.h"
#include "platform/device.h"

namespace Engine {
class World;
}
namespace Platform {
class Analytics;
class CloudClient;
class CloudPacer;
class DevGoogleSignIn;
class EmbeddedRemoteConfig;
class Localization;
class DeviceClock;
class WebRequest;
class EmbeddedAdNetwork;
class EmbeddedStore;
class EmbeddedNotifications;
class EmbeddedStorePrompts;
class Clipboard;
class Vibration;
}  // namespace Platform

namespace App {

// Where the cloud of this run lives and who may sign in to it.
struct CloudOptions {
    std::string serverUrl;                    // velorin-server; empty: the backend embedded in the data folder
    std::filesystem::path dataFolder;         // the player's data folder
    std::string webClientId;                  // the audience of Google ID tokens
    std::filesystem::path devIdentityFolder;  // the desktop's stand-in for Google; empty: none
};

class Services {
public:
    // The stores' development switches come from the environment: VELORIN_ADS, VELORIN_STORE,
    // VELORIN_REVIEW and VELORIN_UPDATE (README, "Stores").
    Services(Engine::World& world, const CloudOptions& cloud);
    ~Services();
    Platform::CloudApp& cloud() { return cloud_; }
    // False when the texts could not be read (the reason is logged): the game cannot show its screens.
    bool localizationLoaded() const { return localizationLoaded_; }

    // The session file of a backend in a data folder: "account" for the embedded one,
    // "account-HOST-PORT" for a server.
    static std::filesystem::path SessionFile(const CloudOptions& cloud);

private:
    // The database, accounts and functions: the embedded backend, or the server.
    void InstallCloud(const CloudOptions& options);
    void InstallAnalytics(const CloudOptions& options);
    // The embedded stand-ins for the ad network, the store, notifications and the store's prompts.
    void InstallStores(const std::filesystem::path& folder);

    Engine::World& world_;
    std::unique_ptr<Platform::DeviceClock> clock_;
    std::unique_ptr<Platform::DevGoogleSignIn> googleSignIn_;
    std::unique_ptr<Platform::CloudClient> cloudClient_;
    std::unique_ptr<Platform::CloudPacer> cloudPacer_;  // headless only; goes before the client
    std::unique_ptr<Platform::EmbeddedRemoteConfig> remoteConfig_;
    std::unique_ptr<Platform::Analytics> analytics_;
    std::unique_ptr<Platform::Localization> localization_;
    std::unique_ptr<Platform::WebRequest> webRequest_;
    Platform::CloudApp cloud_;
    Platform::Device device_;
    bool localizationLoaded_ = false;
    std::unique_ptr<Platform::EmbeddedAdNetwork> ads_;
    std::unique_ptr<Platform::EmbeddedStore> store_;
    std::unique_ptr<Platform::EmbeddedNotifications> notifications_;
    std::unique_ptr<Platform::EmbeddedStorePrompts> prompts_;
    std::unique_ptr<Platform::Vibration> vibration_;
    std::unique_ptr<Platform::Clipboard> clipboard_;
};

// The cloud options of a run: the command line's server and development identity, the rest from the
// build settings of the game's data (missing settings leave them empty).
CloudOptions CloudOptionsFor(const std::string& serverUrl, const std::string& devIdentity,
                             const std::filesystem::path& root, const std::filesystem::path& dataFolder);

}  // namespace App
