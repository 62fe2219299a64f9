/*
 * Opens the encrypted profile file and fills an empty cache with a default profile.
 */
#include "game/progress/player_cache.h"

namespace Velorin {

// The one instantiation that the header's extern template declaration refers to.
template class Cache<PlayerProfile>;

PlayerCache::PlayerCache(const std::string& playerId, Crypto crypto)
    : Cache<PlayerProfile>("Player_" + playerId, std::move(crypto)) {
    if (IsEmpty()) CreateDefault();
}

}  // namespace Velorin
