#pragma once
// The references the game's pooled parts and stage controllers share: the balance tree and the player's
// record, cache and profile, found through the director under "Balance" and "Player".
#include <memory>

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
    Balance* balance = nullptr;
    std::shared_ptr<const Data::BalanceData> balanceData;
    Player* player = nullptr;
    std::shared_ptr<Data::PlayerData> ownPlayerData;
    PlayerCache* playerCache = nullptr;
    std::shared_ptr<PlayerProfile> playerProfile;

    // Takes all six; each is none when the object it comes from is none.
    void TakeReferences(const Framework::Director* director);
    // Whether both objects were found.
    bool HasReferences() const { return balance && player; }
};

}  // namespace Velorin
