#include "game/rich_references.h"

#include "framework/director.h"
#include "game/data/balance_data.h"
#include "game/data/player_profile.h"
#include "game/progress/balance.h"
#include "game/progress/player_cache.h"
// The player controller comes with the progression work; until then "Player" gives none.
#if __has_include("game/progress/player.h")
#include "game/progress/player.h"
#define VELORIN_HAS_PLAYER 1
#endif

namespace Velorin {

void RichReferences::TakeReferences(const Framework::Director* director) {
    balance = director ? director->Get<Balance>("Balance") : nullptr;
    balanceData = balance ? balance->GetData() : nullptr;
#ifdef VELORIN_HAS_PLAYER
    player = director ? director->Get<Player>("Player") : nullptr;
    ownPlayerData = player ? player->GetData() : nullptr;
    playerCache = player ? player->GetCache() : nullptr;
#else
    player = nullptr;
    ownPlayerData = nullptr;
    playerCache = nullptr;
#endif
    playerProfile = playerCache ? playerCache->Get() : nullptr;
}

}  // namespace Velorin
