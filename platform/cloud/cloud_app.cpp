#include "platform/cloud/cloud_app.h"

#include "engine/world.h"

namespace Platform {
CloudApp* CloudApp::Of(const Engine::World& world) { return world.Service<CloudApp>(); }
}  // namespace Platform
