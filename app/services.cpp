#include "app/services.h"

#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_database.h"
#include "platform/cloud/embedded_remote_config.h"
#include "platform/cloud/functions.h"
#include "platform/device_clock.h"
#include "platform/device_region.h"
#include "platform/localization.h"
#include "platform/web_request.h"

namespace App {

Services::Services(Engine::MainThreadQueue& mainThread, const Engine::Resources& resources)
    : database_(std::make_unique<Platform::EmbeddedDatabase>(mainThread)),
      auth_(std::make_unique<Platform::EmbeddedAuth>(mainThread)),
      remoteConfig_(std::make_unique<Platform::EmbeddedRemoteConfig>(mainThread)),
      functions_(std::make_unique<Platform::EmbeddedFunctions>(mainThread)),
      localization_(std::make_unique<Platform::Localization>(resources)),
      clock_(std::make_unique<Platform::SystemDeviceClock>()) {
    cloud_.database = database_.get();
    cloud_.auth = auth_.get();
    cloud_.functions = functions_.get();
    cloud_.remoteConfig = remoteConfig_.get();
    Platform::CloudApp::SetDefault(&cloud_);
    // Web requests go out only to a configured service; without one the locale answers.
    device_.region = Platform::DeviceRegion();
    webRequest_ = std::make_unique<Platform::HttpWebRequest>(
        mainThread, std::make_shared<Platform::LocaleWebRequest>(mainThread, *device_.region));
    device_.clock = clock_.get();
    device_.webRequest = webRequest_.get();
    Platform::Device::SetDefault(&device_);
    localizationLoaded_ = localization_->Load();
    Platform::Localization::SetCurrent(localization_.get());
}

Services::~Services() {
    if (Platform::CloudApp::Default() == &cloud_) Platform::CloudApp::SetDefault(nullptr);
    if (Platform::Device::Default() == &device_) Platform::Device::SetDefault(nullptr);
    if (Platform::Localization::Current() == localization_.get()) Platform::Localization::SetCurrent(nullptr);
}

}  // namespace App
