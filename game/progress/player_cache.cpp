#include "game/progress/player_cache.h"

namespace Velorin {

template class Cache<PlayerProfile>;

PlayerCache::PlayerCache(const std::string& playerId) : Cache<PlayerProfile>("Player_" + playerId) {
    if (IsEmpty()) CreateDefault();
}

}  // namespace Velorin
