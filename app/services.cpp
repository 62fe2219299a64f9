#include "app/services.h"

#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_database.h"
#include "platform/cloud/embedded_remote_config.h"

namespace App {

Services::Services(Engine::MainThreadQueue& mainThread)
    : database_(std::make_unique<Platform::EmbeddedDatabase>(mainThread)),
      auth_(std::make_unique<Platform::EmbeddedAuth>(mainThread)),
      remoteConfig_(std::make_unique<Platform::EmbeddedRemoteConfig>(mainThread)) {
    cloud_.database = database_.get();
    cloud_.auth = auth_.get();
    cloud_.remoteConfig = remoteConfig_.get();
    Platform::CloudApp::SetDefault(&cloud_);
}

Services::~Services() {
    if (Platform::CloudApp::Default() == &cloud_) Platform::CloudApp::SetDefault(nullptr);
}

}  // namespace App
