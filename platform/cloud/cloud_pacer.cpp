#include "platform/cloud/cloud_pacer.h"

#include <chrono>

#include "platform/cloud/cloud_client.h"

namespace Platform {

CloudPacer::CloudPacer(Engine::World& world, CloudClient& client) : world_(world), client_(client) {
    world_.AddSystem(this);
}

void CloudPacer::BeginFrame() {
    // Before the main-thread queue is drained: an answer that comes meanwhile is heard in this frame.
    auto frame = std::chrono::duration<double>(world_.time().unscaledDeltaTime);
    client_.Flush(std::chrono::ceil<std::chrono::milliseconds>(frame));
}

}  // namespace Platform
