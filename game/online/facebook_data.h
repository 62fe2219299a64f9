#pragma once
// The cache of social profile pictures, found by the name "FacebookData". No social network is
// connected in this build: nothing is ever loaded, so views that ask for a picture keep showing the
// game's own avatar, and a waiting routine ends only with its owner.
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/routine.h"
#include "framework/director.h"

namespace Engine {
struct Sprite;
}

namespace Velorin {

class FacebookData : public Framework::Director::Notified {
public:
    using Picture = std::shared_ptr<const Engine::Sprite>;
    using Loaded = std::function<void(const Picture&)>;

    std::map<std::string, Picture> cachedUserPics;
    std::set<std::string> inProgress;

    // Whether a social network answers (never, in this build).
    bool IsConnected() const { return false; }
    // At once when the picture is cached, else once it is (see Wait).
    void GetAvatar(const std::string& facebookId, const std::string& facebookToken, Loaded onLoadingCompleted);
    Engine::Routine Wait(std::string facebookId, Loaded onLoadingCompleted);
    // Says (once) that no social network is connected; loads nothing.
    void LoadAvatar(const std::string& facebookId, const std::string& facebookToken);
    bool IsLoading(const std::string& facebookId) const { return inProgress.count(facebookId) > 0; }

private:
    bool reported_ = false;
};

}  // namespace Velorin
