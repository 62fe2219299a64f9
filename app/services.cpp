#include "app/services.h"

#include "engine/world.h"
#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_database.h"
#include "platform/cloud/embedded_remote_config.h"
#include "platform/cloud/functions.h"
#include "platform/device_clock.h"
#include "platform/device_region.h"
#include "platform/localization.h"
#include "platform/web_request.h"

namespace App {

Services::Services(Engine::World& world)
    : world_(world),
      database_(std::make_unique<Platform::EmbeddedDatabase>(world.mainThread())),
      auth_(std::make_unique<Platform::EmbeddedAuth>(world.mainThread())),
      remoteConfig_(std::make_unique<Platform::EmbeddedRemoteConfig>(world.mainThread())),
      functions_(std::make_unique<Platform::EmbeddedFunctions>(world.mainThread())),
      localization_(std::make_unique<Platform::Localization>(world.resources())),
      clock_(std::make_unique<Platform::SystemDeviceClock>()) {
    cloud_.database = database_.get();
    cloud_.auth = auth_.get();
    cloud_.functions = functions_.get();
    cloud_.remoteConfig = remoteConfig_.get();
    world.SetService(&cloud_);
    // Web requests go out only to a configured service; without one the locale answers.
    device_.region = Platform::DeviceRegion();
    webRequest_ = std::make_unique<Platform::HttpWebRequest>(
        world.mainThread(), std::make_shared<Platform::LocaleWebRequest>(world.mainThread(), *device_.region));
    device_.clock = clock_.get();
    device_.webRequest = webRequest_.get();
    world.SetService(&device_);
    localizationLoaded_ = localization_->Load();
    world.SetService(localization_.get());
}

Services::~Services() {
    world_.ClearService(&cloud_);
    world_.ClearService(&device_);
    world_.ClearService(localization_.get());
}

}  // namespace App
