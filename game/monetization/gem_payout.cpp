/*
 * Pays gems out through a single closure that adds them, saves and then reports. The counter runs
 * it after its flight, or it runs at once when no counter is active in the scene.
 */
#include "game/monetization/gem_payout.h"

#include "engine/game_object.h"
#include "engine/handle.h"
#include "game/progress/player.h"
#include "game/screens/gems.h"

namespace Velorin {

void PayOutGems(Gems* counter, Player& player, int64_t gems, float delay, Engine::RectTransform* from,
                float countCoef, std::function<void()> onPaid) {
    if (gems <= 0) {
        if (onPaid) onPaid();
        return;
    }
    // A handle rather than the reference: the flight can outlast the player, so the closure looks
    // the player up again when it runs.
    Engine::Handle<Player> held = &player;
    auto pay = [held, gems, onPaid = std::move(onPaid)] {
        Player* p = held.Get();
        if (!p) return;  // nothing was added, so nothing is confirmed
        p->AddGems(gems);
        p->SaveCache();
        if (onPaid) onPaid();
    };
    if (!counter || !counter->gameObject().activeInHierarchy()) return pay();
    counter->Give(gems, delay, std::move(pay), from, countCoef);
}

}  // namespace Velorin
