#pragma once
// The profile's cache: the file "Player_" + id. Always holds a profile after construction.
#include <string>

#include "game/data/player_profile.h"
#include "game/progress/cache.h"

namespace Velorin {

extern template class Cache<PlayerProfile>;

class PlayerCache : public Cache<PlayerProfile> {
public:
    PlayerCache(const std::string& playerId, Crypto crypto);
};

}  // namespace Velorin
