/*
 * Fills the shared references in one pass, from the director to two objects and on to their data,
 * so a missing link leaves null whatever depends on it. CurrentBalance asks the live balance again
 * and falls back on the tree taken earlier.
 */
#include "game/rich_references.h"

#include "framework/director.h"
#include "game/data/balance_data.h"
#include "game/data/player_profile.h"
#include "game/progress/balance.h"
#include "game/progress/player.h"
#include "game/progress/player_cache.h"

namespace Velorin {

void RichReferences::TakeReferences(const Framework::Director* director) {
    balance = director ? director->Get<Balance>("Balance") : nullptr;
    balanceData = balance ? balance->GetData() : nullptr;
    player = director ? director->Get<Player>("Player") : nullptr;
    ownPlayerData = player ? player->GetData() : nullptr;
    playerCache = player ? player->GetCache() : nullptr;
    playerProfile = playerCache ? playerCache->Get() : nullptr;
}

std::shared_ptr<const Data::BalanceData> RichReferences::CurrentBalance() const {
    if (const Balance* b = balance.Get()) return b->GetData();
    return balanceData;
}

}  // namespace Velorin
