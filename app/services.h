#pragma once
// The hosted services this run talks to (the embedded ones by default), registered on its world.
#include <memory>

#include "platform/cloud/cloud_app.h"
#include "platform/device.h"

namespace Engine {
class World;
}
namespace Platform {
class EmbeddedDatabase;
class EmbeddedAuth;
class EmbeddedRemoteConfig;
class Functions;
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

class Services {
public:
    // The stores' development switches come from the environment: VELORIN_ADS, VELORIN_STORE,
    // VELORIN_REVIEW and VELORIN_UPDATE (README, "Stores").
    explicit Services(Engine::World& world);
    ~Services();
    Platform::CloudApp& cloud() { return cloud_; }
    // False when the texts could not be read (the reason is logged): the game cannot show its screens.
    bool localizationLoaded() const { return localizationLoaded_; }

private:
    Engine::World& world_;
    std::unique_ptr<Platform::EmbeddedDatabase> database_;
    std::unique_ptr<Platform::EmbeddedAuth> auth_;
    std::unique_ptr<Platform::EmbeddedRemoteConfig> remoteConfig_;
    std::unique_ptr<Platform::Functions> functions_;
    std::unique_ptr<Platform::Localization> localization_;
    std::unique_ptr<Platform::DeviceClock> clock_;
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

}  // namespace App
