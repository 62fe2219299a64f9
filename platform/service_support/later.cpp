#include "platform/service_support/later.h"

#include "engine/world.h"

namespace Platform {
namespace {

void PostAfter(Engine::World& world, int64_t frame, std::weak_ptr<bool> alive, std::function<void()> work) {
    world.mainThread().Post([&world, frame, alive = std::move(alive), work = std::move(work)]() mutable {
        if (alive.expired()) return;
        // Posted again while the queue drains, it waits for the next frame's drain.
        if (world.time().frameCount <= frame) return PostAfter(world, frame, std::move(alive), std::move(work));
        work();
    });
}

}  // namespace

void RunLater(Engine::World& world, std::weak_ptr<bool> alive, std::function<void()> work) {
    PostAfter(world, world.time().frameCount, std::move(alive), std::move(work));
}

}  // namespace Platform
