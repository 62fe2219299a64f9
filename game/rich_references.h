#pragma once
// The references the game's pooled parts and stage controllers share: the balance tree and the player's
// record, cache and profile, found through the director under "Balance" and "Player".
#include <memory>

#include "engine/handle.h"

namespace Framework {
class Director;
}

namespace Velorin {

class Balance;
class Player;
class PlayerCache;
struct PlayerProfile;
namespace Data {
struct BalanceData;
struct PlayerData;
}  // namespace Data

struct RichReferences {
    Engine::Handle<Balance> balance;
    std::shared_ptr<const Data::BalanceData> balanceData;
    Engine::Handle<Player> player;
    std::shared_ptr<Data::PlayerData> ownPlayerData;
    PlayerCache* playerCache = nullptr;  // owned by the player: valid while player reads alive
    std::shared_ptr<PlayerProfile> playerProfile;

    // Takes all six; each is none when the object it comes from is none.
    void TakeReferences(const Framework::Director* director);
    // The tree in force now (a remote copy may have replaced the one taken), or the one taken.
    std::shared_ptr<const Data::BalanceData> CurrentBalance() const;
    // Whether both objects were found.
    bool HasReferences() const { return balance && player; }
};

}  // namespace Velorin
