/*
 * Takes an available update through nested callbacks: the delay leads to the check, the check to
 * the download, and the finished download to the installation. Nothing is retried here; another
 * attempt needs a new call.
 */
#include "game/monetization/update_check.h"

#include "engine/application.h"
#include "engine/format.h"
#include "engine/handle.h"
#include "engine/log.h"
#include "engine/world.h"
#include "platform/store_prompts/store_prompts.h"

namespace Velorin {

void UpdateCheck::CheckForUpdateSoon() {
    if (world().application().isEditor) return;
    // Stopping the earlier wait means that calls in quick succession lead to one check, timed from
    // the last call.
    StopRoutine(delayed_);
    delayed_ = StartRoutine(Delayed_Routine());
}

Engine::Routine UpdateCheck::Delayed_Routine() {
    co_await Engine::RealSeconds{kDelay};
    CheckForUpdate();
}

void UpdateCheck::CheckForUpdate() {
    Platform::UpdateManager* updates = Platform::UpdateManager::Of(world());
    if (!updates) {
        Engine::Log::Warning("[UpdateCheck] There is no update manager");
        return;
    }
    // The store answers later, so both callbacks test this handle before going on.
    Engine::Handle<UpdateCheck> self = this;
    updates->CheckForUpdate([self, updates](const Platform::UpdateInfo& info) {
        if (!self) return;
        // An error is only logged here; the test below then ends the check, since Unknown is not
        // Available.
        if (info.availability == Platform::UpdateAvailability::Unknown && !info.error.empty())
            Engine::Log::Error("[UpdateCheck] CheckForUpdate: " + info.error);
        if (info.availability != Platform::UpdateAvailability::Available) return;
        updates->StartUpdate(info, [self, updates](const Platform::InstallState& state) {
            if (!self) return;
            if (state.status == Platform::InstallStatus::Downloading)
                Engine::Log::Info(Engine::Format("[UpdateCheck] Downloaded: {0} from a total of: {1}",
                                                 state.bytesDownloaded, state.totalBytesToDownload));
            // The state callback also reports progress, so completion must wait for the Downloaded
            // status.
            if (state.status == Platform::InstallStatus::Downloaded) {
                Engine::Log::Info("[UpdateCheck] Status: Update downloaded");
                updates->CompleteUpdate();
            }
        });
    });
}

}  // namespace Velorin
