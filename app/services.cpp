#include "app/services.h"

#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_database.h"
#include "platform/cloud/embedded_remote_config.h"
#include "platform/localization.h"

namespace App {

Services::Services(Engine::MainThreadQueue& mainThread, const Engine::Resources& resources)
    : database_(std::make_unique<Platform::EmbeddedDatabase>(mainThread)),
      auth_(std::make_unique<Platform::EmbeddedAuth>(mainThread)),
      remoteConfig_(std::make_unique<Platform::EmbeddedRemoteConfig>(mainThread)),
      localization_(std::make_unique<Platform::Localization>(resources)) {
    cloud_.database = database_.get();
    cloud_.auth = auth_.get();
    cloud_.remoteConfig = remoteConfig_.get();
    Platform::CloudApp::SetDefault(&cloud_);
    localizationLoaded_ = localization_->Load();
    Platform::Localization::SetCurrent(localization_.get());
}

Services::~Services() {
    if (Platform::CloudApp::Default() == &cloud_) Platform::CloudApp::SetDefault(nullptr);
    if (Platform::Localization::Current() == localization_.get()) Platform::Localization::SetCurrent(nullptr);
}

}  // namespace App
