#include "app/services.h"

#include "engine/world.h"
#include "platform/cloud/embedded_auth.h"
#include "platform/cloud/embedded_database.h"
#include "platform/cloud/embedded_remote_config.h"
#include "platform/localization.h"

namespace App {

Services::Services(Engine::World& world)
    : world_(world),
      database_(std::make_unique<Platform::EmbeddedDatabase>(world.mainThread())),
      auth_(std::make_unique<Platform::EmbeddedAuth>(world.mainThread())),
      remoteConfig_(std::make_unique<Platform::EmbeddedRemoteConfig>(world.mainThread())),
      localization_(std::make_unique<Platform::Localization>(world.resources())) {
    cloud_.database = database_.get();
    cloud_.auth = auth_.get();
    cloud_.remoteConfig = remoteConfig_.get();
    world.SetService(&cloud_);
    localizationLoaded_ = localization_->Load();
    world.SetService(localization_.get());
}

Services::~Services() {
    world_.ClearService(&cloud_);
    world_.ClearService(localization_.get());
}

}  // namespace App
