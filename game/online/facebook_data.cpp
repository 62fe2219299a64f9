/*
 * Answers picture requests from the cache, or lets a routine wait until the picture appears there.
 * LoadAvatar only logs, so the cache has to be filled from elsewhere.
 */
#include "game/online/facebook_data.h"

#include "engine/game_object.h"
#include "engine/log.h"

namespace Velorin {

void FacebookData::GetAvatar(const std::string& facebookId, const std::string& facebookToken, Loaded onLoadingCompleted) {
    if (auto it = cachedUserPics.find(facebookId); it != cachedUserPics.end()) {
        // For a cached picture the callback runs before GetAvatar returns.
        if (onLoadingCompleted) onLoadingCompleted(it->second);
        return;
    }
    LoadAvatar(facebookId, facebookToken);
    // On an inactive object no routine starts, so the callback is never called.
    if (gameObject().activeInHierarchy()) StartRoutine(Wait(facebookId, std::move(onLoadingCompleted)));
}

// Parameters are taken by value because the routine outlives the caller's references.
Engine::Routine FacebookData::Wait(std::string facebookId, Loaded onLoadingCompleted) {
    co_await Engine::Until{[this, facebookId] { return cachedUserPics.count(facebookId) > 0; }};
    if (onLoadingCompleted) onLoadingCompleted(cachedUserPics[facebookId]);
}

void FacebookData::LoadAvatar(const std::string& facebookId, const std::string& facebookToken) {
    if (reported_) return;
    reported_ = true;
    Engine::Log::Info("[FacebookData] Not connected: no social network in this build, pictures are not loaded");
}

}  // namespace Velorin
