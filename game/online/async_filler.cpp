/*
 * Reads a database path once per request and gives the snapshot to the owner. The base class
 * numbers the request and calls Send; Answered checks that number, stores the snapshot and calls
 * Succeeded, and Deliver runs once the owner is ready.
 */
#include "game/online/async_filler.h"

#include "engine/format.h"
#include "engine/game_object.h"
#include "engine/world.h"
#include "framework/director.h"
#include "game/online/fillable.h"
#include "platform/cloud/cloud_app.h"
#include "platform/cloud/database.h"

namespace Velorin {

void AsyncFiller::Init(std::string p, std::function<bool()> ready, float delay) {
    path = std::move(p);
    readyFunc = std::move(ready);
    minDelay = delay;
}

std::string AsyncFiller::Tag() const {
    return "[AsyncFiller " + Engine::Quoted(path) + "]";
}

void AsyncFiller::Send(uint64_t id) {
    Platform::DatabaseReference root;
    // The director's database comes first; the cloud app's is used only when that gives no valid
    // root.
    if (const Framework::Director* director = Framework::Director::Of(world()))
        root = director->GetDatabase();
    if (!root)
        if (const Platform::CloudApp* cloud = Platform::CloudApp::Of(world())) root = {cloud->database, ""};
    auto done = [self = Engine::Handle<AsyncFiller>(this),
                 id](const Platform::Answer<Platform::DataSnapshot>& answer) {
        if (AsyncFiller* filler = self.Get()) filler->Answered(id, answer);
    };
    // Ids come from answers of the server: one that cannot name a record is not asked for.
    std::string why = !root                                          ? "there is no database"
                      : !Platform::IsValidPath(path) || path.empty() ? "not a path"
                                                                     : "";
    if (!why.empty()) {
        // The fault is posted and goes through Answered like a real answer, so the number check
        // and the no-connection sign work the same way.
        world().mainThread().Post(
            [done, why] { done(Platform::Answer<Platform::DataSnapshot>::Fault(why)); });
        return;
    }
    root.Child(path).GetValue(done);
}

void AsyncFiller::Answered(uint64_t id, const Platform::Answer<Platform::DataSnapshot>& answer) {
    // Wanted must come first: it ends the time-out check and keeps an outdated fault from showing
    // the no-connection sign.
    if (!Wanted(id, answer.IsCanceled())) return;
    if (answer.IsFaulted()) return Failed(answer.error);
    snapshot_ = answer.value;
    Succeeded();
}

void AsyncFiller::Deliver() {
    // The snapshot is moved to a local and the member reset before Fill, so the filler keeps no
    // old data. Without an owner the data is dropped.
    Platform::DataSnapshot snapshot = std::move(snapshot_);
    snapshot_ = {};
    if (IAsyncFillable* owner = gameObject().GetComponentInParent<IAsyncFillable>()) owner->Fill(snapshot);
}

}  // namespace Velorin
