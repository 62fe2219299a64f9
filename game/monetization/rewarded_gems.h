#pragma once
// Gems for a rewarded advert, as the screens offer them: the advert when one is ready, else the
// "LoadingAds" message. The result popup's gems button repeats the run's gems with it.
#include <cstdint>
#include <functional>

namespace Engine {
class RectTransform;
}
namespace Framework {
class Pool;
}

namespace Velorin {

class Advertiser;
class Gems;
class Player;

// Shows the rewarded advert (rewarded runs when it was watched to its end, closed when it has gone), or,
// with none ready, takes "LoadingAds" from the messages. Whether the advert was shown.
bool ShowRewardedOrLoading(Advertiser* advertiser, Framework::Pool* messages, std::function<void()> rewarded,
                           std::function<void()> closed = {});

// The result popup's gems button: "WatchRewardedAds" logged and the advert shown; once rewarded,
// onRewarded (the multiplier goes up), then gems fly from `from` after 0.3 s and are added and saved.
bool WatchAdvertForMoreGems(Player& player, Advertiser* advertiser, Framework::Pool* messages, Gems* counter,
                            Engine::RectTransform* from, int64_t gems, std::function<void()> onRewarded = {});

}  // namespace Velorin
