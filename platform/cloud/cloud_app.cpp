/*
 * Looks up the world's cloud record and reports, through the main thread's queue, whether its
 * required services are set.
 */
#include "platform/cloud/cloud_app.h"

#include "engine/main_thread_queue.h"
#include "engine/world.h"

namespace Platform {

CloudApp* CloudApp::Of(const Engine::World& world) { return world.Service<CloudApp>(); }

void CloudApp::CheckAndFixDependencies(Engine::MainThreadQueue& mainThread,
                                       std::function<void(const Answer<DependencyStatus>&)> done) const {
    // Tests only that the pointers are set, so a backend that does not answer still counts as
    // Available; remoteConfig and health are not looked at.
    DependencyStatus status = database && auth && functions ? DependencyStatus::Available
                                                            : DependencyStatus::UnavailableMissing;
    mainThread.Post([done = std::move(done), status] {
        if (done) done(Answer<DependencyStatus>::Ok(status));
    });
}

const char* ToString(DependencyStatus status) {
    return status == DependencyStatus::Available ? "Available" : "UnavailableMissing";
}

}  // namespace Platform
