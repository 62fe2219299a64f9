/*
 * Offers a rewarded advert and pays its gems from the reward callback, not from the click.
 * WatchAdvertForMoreGems wraps ShowRewardedOrLoading, adding the analytics event, a once-only
 * guard and the payout.
 */
#include "game/monetization/rewarded_gems.h"

#include <memory>

#include "engine/handle.h"
#include "engine/ui/rect_transform.h"
#include "game/monetization/advertiser.h"
#include "game/monetization/gem_payout.h"
#include "game/progress/player.h"
#include "game/screens/gems.h"
#include "game/screens/global_messages.h"

namespace Velorin {

bool ShowRewardedOrLoading(Advertiser* advertiser, Framework::Pool* messages, std::function<void()> rewarded,
                           std::function<void()> closed) {
    if (!advertiser || !advertiser->IsRewardedReady()) {
        ShowGlobalMessage(messages, "LoadingAds");
        return false;
    }
    // The order is swapped here: ShowRewarded takes closed first, this function takes rewarded
    // first.
    advertiser->ShowRewarded(std::move(closed), std::move(rewarded));
    return true;
}

bool WatchAdvertForMoreGems(Player& player, Advertiser* advertiser, Framework::Pool* messages, Gems* counter,
                            Engine::RectTransform* from, int64_t gems, std::function<void()> onRewarded) {
    // Testing readiness first keeps the event below from being logged when only the loading
    // message appears.
    if (!advertiser || !advertiser->IsRewardedReady()) return ShowRewardedOrLoading(advertiser, messages, {});
    player.LogEvent("WatchRewardedAds", {});
    // The callback runs later, when these objects may be gone, so it holds handles instead of
    // pointers.
    Engine::Handle<Player> heldPlayer = &player;
    Engine::Handle<Gems> heldCounter = counter;
    Engine::Handle<Engine::RectTransform> heldFrom = from;
    // One advert grants once, however often the network reports its reward.
    auto granted = std::make_shared<bool>(false);
    return ShowRewardedOrLoading(advertiser, messages, [=] {
        if (*granted) return;
        *granted = true;
        if (onRewarded) onRewarded();
        // onRewarded has run even if the player is gone; the payout needs the player.
        if (Player* p = heldPlayer.Get()) PayOutGems(heldCounter.Get(), *p, gems, 0.3f, heldFrom.Get(), 1);
    });
}

}  // namespace Velorin
